// SavedServers: the player's favourite servers, each an address with the protocol to join
// it by, kept in "favorite_servers.lst" ("ADDRESS PROTOCOL", one a line). The file is
// user-edited: a damaged pair is skipped with a warning, and the file is written back only
// when the list changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/engine/ui_engine.h"

namespace menu {

struct SavedServer {
  Protocol protocol = Protocol::Current;
  NetAddress address{};
};

// A protocol as the file writes it ("td", "48", "legacy", "49", "current"); "tandrel" is
// read as "td" too. Exact, case included.
std::optional<Protocol> saved_protocol_from_text(std::string_view text);

class SavedServers {
 public:
  // The list read from the file, or the error text: "failed to load" (no file, or the
  // engine gave nothing) or "invalid utf8".
  static SavedServers load_from_file(const char *path, std::optional<std::string> &error);
  // Writes the file, or removes it when the list is empty; only when the list changed.
  void save_to_file(const char *path) const;

  // Appends unless an equal address is saved already; the new entry, or null.
  const SavedServer *insert(NetAddress address, Protocol protocol);
  // Removes the first entry with an equal address.
  std::optional<SavedServer> remove(NetAddress address);
  bool contains(NetAddress address) const;

  std::vector<SavedServer> servers;
  bool dirty = false;
};

}  // namespace menu
