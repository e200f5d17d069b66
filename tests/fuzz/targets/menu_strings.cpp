// The menu's strings list: a localisation resource file decoded by its byte-order mark
// and parsed into the table, then looked up.
#include <cstdint>
#include <string>

#include "menu/ui/strings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindMenu();
  menu::Strings strings;
  fuzz::Reached();
  strings.parse_file(menu::Strings::decode(fuzz::Bytes(data, size)), "resource/fuzz_english.txt");
  for (const char *key : {"Fuzz", "GameUI_Quit", "", "#"}) strings.find(key);
  fuzz::ForgetRecords();
  return 0;
}
