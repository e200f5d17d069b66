// The menu's "favorite_servers.lst", a file the player edits: read through the engine,
// changed and written back as the server browser does.
#include <cstdint>
#include <optional>
#include <string>

#include "host/core/engine.h"
#include "menu/servers/saved_servers.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindMenu();
  fuzz::PutInput("favorite_servers.lst", fuzz::Bytes(data, size));
  std::optional<std::string> error;
  const size_t open = fuzz::OpenFiles();
  menu::SavedServers saved = menu::SavedServers::load_from_file("favorite_servers.lst", error);
  fuzz::ExpectFilesGivenBack(open);
  fuzz::ReachedIfRead("favorite_servers.lst");
  if (!saved.servers.empty()) {
    const menu::SavedServer first = saved.servers.front();
    saved.remove(first.address);
    saved.insert(first.address, first.protocol);
  }
  saved.save_to_file("favorite_servers.lst");
  fuzz::ForgetRecords();
  return 0;
}
