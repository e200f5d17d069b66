// The engine's player table: one record per player slot (1 to 64), as the engine keeps
// them for the client's pfnGetPlayerInfo. Scenarios set the fields by name (verbs_players);
// a field the engine's record gains is one more member here and one more row in the
// verb's field table.
#pragma once

#include <array>
#include <string>

#include "engine/cdll_int.h"
#include "engine/client_records.h"

namespace host {

struct HostPlayer {
  std::string name;  // empty: a free slot
  bool thisplayer = false;
};

class Players {
 public:
  static constexpr int kMaxPlayers = 64;

  // A player slot, 1 to kMaxPlayers.
  static bool IsSlot(int index) { return index >= 1 && index <= kMaxPlayers; }
  HostPlayer &At(int index) { return players_[static_cast<size_t>(index)]; }

  // The engine's record of a slot; a slot outside the table, or a free one, reads as an
  // empty record (no name).
  void Fill(int index, hud_player_info_t *info) const;

 private:
  std::array<HostPlayer, kMaxPlayers + 1> players_{};
};

Players &PlayerTable();

// Serves the player slots of the client's engine table.
void InstallPlayerSlots(cl_enginefunc_t *table);

}  // namespace host
