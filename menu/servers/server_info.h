// ServerInfo: one game server's answer to a query, read from its info string
// "\key\value\key\value...". Server answers come from anyone on the network: the reading
// is linear in the text, numbers are strict, and unknown keys are only logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "menu/engine/ui_engine.h"

namespace menu {

struct ServerInfo {
  NetAddress address{};
  uint32_t numcl = 0;    // players on the server
  uint32_t maxcl = 0;    // player slots
  std::string host;      // trimmed, colour codes kept (drawn as colours)
  std::string host_key;  // the sort key: host without colour codes, lower-cased
  std::string map;       // colour codes removed
  std::string gamedir;   // colour codes removed
  Protocol protocol = Protocol::Current;
  bool dm = false;
  bool team = false;
  bool coop = false;
  bool password = false;  // the server wants a password
  bool dedicated = false;

  // Nothing when the text is not an info string: empty, without a leading backslash, or
  // with a key that has no value.
  static std::optional<ServerInfo> parse(NetAddress address, std::string_view info);
  // A record with that address, name and protocol, everything else at its default
  // (host_key stays empty).
  static ServerInfo with_host_and_proto(NetAddress address, std::string host, Protocol protocol);
};

// A player count: an optional "+" and one or more digits, at most 4294967295; anything
// else is 0.
uint32_t parse_count(std::string_view text);

}  // namespace menu
