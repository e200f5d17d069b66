// Saved games: the 256-byte comment record the engine reads from each save
// ("save/NAME.sav"), read by the saves screen when it opens, and its texts.
#include <cstdint>
#include <cstring>
#include <string>

#include "host/core/engine.h"
#include "menu/screens/saves_menu.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindMenu();
  menu::screens::SaveRecord record = {};
  std::memcpy(record, data, size < sizeof(record) ? size : sizeof(record));
  fuzz::PutInput("save/fuzz.sav", std::string_view(record, sizeof(record)));
  menu::screens::SavesMenu screen(false);
  screen.active();
  fuzz::ReachedIfRead("save/fuzz.sav");
  menu::screens::save_comment_text(record);
  menu::screens::save_time_text(record);
  fuzz::ForgetRecords();
  return 0;
}
