// The one generator of game servers for the stand-in engine's lists: COUNT ordinary
// servers made from a seed, then a fixed set of hostile answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/menu/server_lists.h"

namespace host {

// The most ordinary servers one list takes from the generator.
constexpr size_t kMaxGeneratedServers = 50000;

// Appends COUNT ordinary servers to the list, the same for the same seed: colour-coded
// names, maps, players, delays from 1 ms to 2 s, some wanting a password, some joined by
// an older protocol. The first is always full (32 of 32), without a password, joined with
// the current protocol; every other has at most 31 players. Then the hostile set: a name
// of several kilobytes; names with a line feed, a tab, escape sequences, invalid UTF-8,
// a lone "^" and "^9"; malformed info strings (no leading backslash, a trailing backslash,
// a key without a value); player counts "-3", "12a", "4294967296" and more players than
// slots; two answers from one address; addresses of type loopback, unused and broadcast,
// and port 0. One more answer, to nobody's query, is sent at once: it arrives after its
// delay whether or not anyone asked.
void GenerateServers(std::vector<GameServer> &list, bool lan, size_t count, uint32_t seed);

}  // namespace host
