// The engine's player table: one record per player slot (1 to 64), as the engine keeps
// them for the client's pfnGetPlayerInfo. Scenarios set its fields by name through the
// record-field kit ("player INDEX FIELD VALUE..."); a field the engine's record gains is
// one more member here and one more line in PlayerFields.
#pragma once

#include <array>
#include <cstdint>

#include "engine/cdll_int.h"
#include "engine/client_records.h"
#include "engine/entity_state.h"
#include "engine/player_info.h"
#include "host/scenario/record_fields.h"

namespace host {

struct HostPlayer {
  char name[128];  // empty: a free slot
  uint8_t thisplayer;
  // Info keys PlayerInfo_ValueForKey answers: "*bot" and "bmcl_ver" ("" when unset).
  char bot[8];
  char bmcl_ver[32];
  // The unique ID GetPlayerUniqueID hands out: 32 hexadecimal digits; "" = none known.
  char id[33];
  player_info_t info;    // the studio table's record of the slot; its name follows `name`
  entity_state_t state;  // the player's current state, as the studio pass hands it over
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
  // The 16 bytes of a player's ID; false for a slot outside the table or an ID that is
  // not 32 hexadecimal digits.
  bool UniqueID(int index, unsigned char id[16]) const;

 private:
  std::array<HostPlayer, kMaxPlayers + 1> players_{};
};

Players &PlayerTable();

// The fields of a player's record by name: "name", "thisplayer", "bot", "bmcl_ver", "id", the
// fields of its player_info_t ("ping", "model", "topcolor", "gaityaw", ...) and of its state
// ("state.sequence").
const scenario::RecordFields &PlayerFields();

// Serves the player slots of the client's engine table (pfnGetPlayerInfo,
// PlayerInfo_ValueForKey, GetPlayerUniqueID). Which player is local is the entity list's
// (`localplayer`), answered by the events' EV_IsLocal.
void InstallPlayerSlots(cl_enginefunc_t *table);

}  // namespace host
