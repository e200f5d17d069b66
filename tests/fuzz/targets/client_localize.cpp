// The client's localisation files, "resource/NAME_LANGUAGE.txt" (UTF-8 or UTF-16),
// read through the engine into the dictionary; texts are then looked up and formatted
// as the HUD does.
#include <cstdint>
#include <string>

#include "cl_dll/localize/localize.h"
#include "host/core/engine.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  fuzz::PutInput("resource/fuzz_english.txt", fuzz::Bytes(data, size));
  const size_t open = fuzz::OpenFiles();
  Localize_AddToDictionary("fuzz", "english");
  fuzz::ExpectFilesGivenBack(open);
  fuzz::ReachedIfRead("resource/fuzz_english.txt");
  const char *args[] = {"one", "two", nullptr};
  for (const char *key : {"#Fuzz", "#Cstrike_Chat_All", "#", "Fuzz", "#Game_radio"}) {
    const char *text = Localize(key);
    char out[256];
    Localize_Format(out, sizeof(out), text, args, 3);
  }
  Localize_Free();
  fuzz::ForgetRecords();
  return 0;
}
