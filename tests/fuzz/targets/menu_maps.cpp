// The menu's "maps.lst": the maps the create-server screen offers, read through the
// engine when the screen is made.
#include <cstdint>
#include <string>

#include "host/core/engine.h"
#include "menu/screens/create_server.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindMenu();
  fuzz::PutInput("maps.lst", fuzz::Bytes(data, size));
  const size_t open = fuzz::OpenFiles();
  auto screen = menu::screens::CreateServer::make();
  fuzz::ExpectFilesGivenBack(open);
  fuzz::ReachedIfRead("maps.lst");
  (void)screen;
  fuzz::ForgetRecords();
  return 0;
}
