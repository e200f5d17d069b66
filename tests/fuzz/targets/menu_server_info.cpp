// Answers of game servers to the server browser: info strings the engine hands to the
// menu's add_server_to_list while the Internet list is open, then a redraw that sorts
// and shows the rows.
//
// Input: lines; each line's first byte is the answering server (the last byte of its
// address), the rest its info string up to the line's end or a NUL.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/menu/menu_engine.h"
#include "host/menu/menu_library.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The browser's "Refresh" key, as a player presses it: the rows of earlier inputs go,
// and a list that asks the engine for the Internet servers is still the one open.
bool RefreshInternetList() {
  const std::vector<std::string> &commands = host::MenuHost().commands;
  const size_t before = commands.size();
  host::MenuKey('r', true);
  host::MenuKey('r', false);
  return std::find(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end(), "queued internetservers") !=
         commands.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindMenu();
  // The main menu, then its Internet browser from the main menu's key, once per process.
  static const bool opened = [] {
    host::MenuSetActive(true);
    host::MenuRedraw();
    host::MenuKey('i', true);
    host::MenuKey('i', false);
    return true;
  }();
  (void)opened;
  // Answers to a menu without the open list are never read.
  if (!RefreshInternetList()) fuzz::Fail("the server browser's Internet list is not open");
  size_t at = 0;
  while (at < size) {
    const uint8_t *end = static_cast<const uint8_t *>(std::memchr(data + at, '\n', size - at));
    const size_t line_end = end != nullptr ? static_cast<size_t>(end - data) : size;
    netadr_s address{};
    address.type = NA_IP;
    address.ip[0] = 10;
    address.ip[3] = data[at];
    address.port = 27015;
    const std::string info(fuzz::Bytes(data + at + 1, line_end > at ? line_end - at - 1 : 0));
    fuzz::Reached();
    host::MenuAddServerToList(address, info.c_str());
    at = line_end + 1;
  }
  host::MenuRedraw();
  fuzz::ForgetRecords();
  return 0;
}
