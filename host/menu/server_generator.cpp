/*
 * Fills a server list from one seeded Random. Ordinary servers each take their draws in a fixed
 * order, so the same seed and count give the same list. The Hostile set follows, fixed entries
 * whose info texts and addresses depart from the ordinary form. Every address comes from
 * IpAddress, with the port stored through SetPort. Last, one extra answer goes straight into
 * Servers() at the engine clock's time, outside any query.
 */
#include "host/menu/server_generator.h"

#include <algorithm>
#include <string>

#include "host/core/engine.h"
#include "host/core/random.h"
#include "host/menu/net_addresses.h"

namespace host {

namespace {

const char *const kAdjectives[] = {"Rusty", "Silent", "Golden", "Frozen", "Crimson", "Hidden", "Broken", "Lucky"};
const char *const kNouns[] = {"Fox", "Harbor", "Anvil", "Lantern", "Valley", "Outpost", "Raven", "Mill"};
const char *const kMaps[] = {"town", "harbor", "quarry", "depot", "canyon", "citadel", "marsh", "summit"};
const uint32_t kSlots[] = {8, 12, 16, 20, 24, 32};

template <size_t N>
const char *Pick(Random &rng, const char *const (&words)[N]) {
  // The bounds passed are 0 and N - 1, matching the array's indices.
  return words[rng.Long(0, static_cast<int32_t>(N) - 1)];
}

netadr_s IpAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d, unsigned port) {
  netadr_s address{};
  address.type = NA_IP;
  address.ip[0] = a, address.ip[1] = b, address.ip[2] = c, address.ip[3] = d;
  SetPort(address, port);
  return address;
}

// Ordinary server n (from 1): 10.1.0.1 on, or 192.168.0.1 on for the LAN.
netadr_s OrdinaryAddress(bool lan, size_t n) {
  if (lan) return IpAddress(192, 168, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n), 27015);
  return IpAddress(10, static_cast<uint8_t>(1 + (n >> 16)), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n),
                   27015);
}

// The hostile set's own addresses, apart from every ordinary one.
netadr_s HostileAddress(bool lan, uint8_t n, unsigned port = 27015) {
  // For counts up to kMaxGeneratedServers, no ordinary LAN server reaches third octet 250 (50000
  // >> 8 is 195). Ordinary Internet servers there always have second octet 1, never 0.
  return lan ? IpAddress(192, 168, 250, n, port) : IpAddress(10, 0, 250, n, port);
}

GameServer Ordinary(Random &rng, bool lan, size_t index) {
  // The first server skips the slot and player draws, but it still takes the colour, word,
  // protocol, password and delay draws and ignores the protocol and password results. Reordering
  // any draw changes every later server for the same seed.
  const bool first = index == 0;
  const uint32_t slots = first ? 32 : kSlots[rng.Long(0, 5)];
  // Players are drawn from 0 to the smaller of slots and 31, so only the first server is ever
  // full.
  const uint32_t players = first ? 32 : static_cast<uint32_t>(rng.Long(0, static_cast<int32_t>(std::min(slots, 31u))));
  // For example, colour draw 3 with "Silent" and "Anvil" at index 4 gives the host "^3Silent
  // ^7Anvil 5".
  std::string info = "\\host\\^" + std::to_string(rng.Long(1, 6)) + Pick(rng, kAdjectives) + " ^7" + Pick(rng, kNouns) +
                     " " + std::to_string(index + 1) + "\\map\\" + Pick(rng, kMaps) + "\\numcl\\" +
                     std::to_string(players) + "\\maxcl\\" + std::to_string(slots) + "\\gamedir\\valley\\dm\\1";
  const int32_t protocol = rng.Long(0, 9);
  const bool password = rng.Long(0, 4) == 0;
  // Protocol draws 0 and 1, two in ten, add "\p\49", and draw 2 adds "\td\1". The password draw is
  // 0 one time in five.
  if (!first && protocol < 2) info += "\\p\\49";
  if (!first && protocol == 2) info += "\\td\\1";
  if (!first && password) info += "\\password\\1";
  // The delay is in whole milliseconds: a draw of 250 waits 0.25 s.
  return GameServer{OrdinaryAddress(lan, index + 1), info, rng.Long(1, 2000) / 1000.0};
}

std::vector<GameServer> Hostile(bool lan) {
  const std::string players = "\\numcl\\1\\maxcl\\8";
  netadr_s loopback{};
  loopback.type = NA_LOOPBACK;
  netadr_s unused{};
  unused.type = NA_UNUSED;
  // The record is built as an IP record first so its octets and port are set, then retyped as
  // broadcast.
  netadr_s broadcast = IpAddress(255, 255, 255, 255, 27015);
  broadcast.type = NA_BROADCAST;
  // Delays rise by 10 ms from one entry to the next, so answers arrive in list order, including
  // the two from address 15.
  return {
      {HostileAddress(lan, 1), "\\host\\^3Long " + std::string(6000, 'x') + "\\map\\long" + players, 0.030},
      {HostileAddress(lan, 2), "\\host\\Line\nFeed\\map\\line\nfeed" + players, 0.040},
      {HostileAddress(lan, 3), "\\host\\Tab\there\\map\\tab" + players, 0.050},
      {HostileAddress(lan, 4), "\\host\\\x1b[31mEscape\x1b[0m\x1b[2J\\map\\esc\x1b[H" + players, 0.060},
      {HostileAddress(lan, 5), "\\host\\Bad \xff\xfe UTF-8 \xc3\\map\\utf\xe2\x82" + players, 0.070},
      {HostileAddress(lan, 6), "\\host\\Lone ^ caret\\map\\caret" + players, 0.080},
      {HostileAddress(lan, 7), "\\host\\^9Nine\\map\\nine" + players, 0.090},
      {HostileAddress(lan, 8), "host\\No leading backslash\\map\\none" + players, 0.100},
      {HostileAddress(lan, 9), "\\host\\Trailing backslash\\map\\trail" + players + "\\", 0.110},
      {HostileAddress(lan, 10), "\\host\\Key without value\\map", 0.120},
      {HostileAddress(lan, 11), "\\host\\Minus players\\map\\minus\\numcl\\-3\\maxcl\\8", 0.130},
      {HostileAddress(lan, 12), "\\host\\Letters\\map\\letters\\numcl\\12a\\maxcl\\8", 0.140},
      {HostileAddress(lan, 13), "\\host\\Too many\\map\\big\\numcl\\4294967296\\maxcl\\8", 0.150},
      {HostileAddress(lan, 14), "\\host\\Overfull\\map\\over\\numcl\\9\\maxcl\\4", 0.160},
      {HostileAddress(lan, 15), "\\host\\First answer\\map\\twice" + players, 0.170},
      {HostileAddress(lan, 15), "\\host\\Second answer\\map\\twice\\numcl\\2\\maxcl\\8", 0.180},
      {loopback, "\\host\\Loopback\\map\\loop" + players, 0.190},
      {unused, "\\host\\Unused address\\map\\unused" + players, 0.200},
      {broadcast, "\\host\\Broadcast\\map\\broadcast" + players, 0.210},
      {HostileAddress(lan, 20, 0), "\\host\\Port zero\\map\\zero" + players, 0.220},
  };
}

}  // namespace

void GenerateServers(std::vector<GameServer> &list, bool lan, size_t count, uint32_t seed) {
  // A fresh generator for each call, so earlier calls do not shift this list. The fixed entries
  // follow whatever the count.
  Random rng(seed);
  for (size_t i = 0; i < count; ++i) list.push_back(Ordinary(rng, lan, i));
  for (GameServer &server : Hostile(lan)) list.push_back(std::move(server));
  // This answer is due 1.5 s after the clock's current time and is never added to the list, so it
  // reaches the menu's add-server entry even when no query was made.
  const GameServer nobody{HostileAddress(lan, 99), "\\host\\Nobody asked\\map\\stray\\numcl\\1\\maxcl\\8", 1.5};
  Servers().Send(nobody, Engine().clock.Now());
}

}  // namespace host
