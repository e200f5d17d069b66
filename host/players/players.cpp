/*
 * Holds the engine's player table and answers the client's player queries from it. One Players
 * instance, reached through PlayerTable, keeps a HostPlayer for each slot. The three functions
 * InstallPlayerSlots puts into the client's engine table read that instance: Fill builds the HUD
 * record, ValueForKey answers two info keys, and UniqueID decodes the stored hexadecimal ID.
 * PlayerFields describes each record's members by name and offset, including the nested
 * player_info_t and entity state, so scenarios can write them.
 */
#include "host/players/players.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "host/client/client_slots.h"
#include "host/entities/entity_fields.h"

namespace host {

namespace {

void GetPlayerInfo(int player, hud_player_info_t *info) { PlayerTable().Fill(player, info); }

const char *ValueForKey(int player, const char *key) {
  // Invalid slots, a null key and unknown keys all answer an empty string, never null.
  if (!Players::IsSlot(player) || key == nullptr) return "";
  const HostPlayer &record = PlayerTable().At(player);
  if (std::strcmp(key, "*bot") == 0) return record.bot;
  if (std::strcmp(key, "bmcl_ver") == 0) return record.bmcl_ver;
  return "";
}

int GetPlayerUniqueID(int player, char *id) {
  unsigned char bytes[16];
  // Decoding into a local buffer first means the caller's id is written only when all 16 bytes
  // parsed.
  if (id == nullptr || !PlayerTable().UniqueID(player, bytes)) return 0;
  std::memcpy(id, bytes, sizeof(bytes));
  return 1;
}

}  // namespace

void Players::Fill(int index, hud_player_info_t *info) const {
  if (info == nullptr) return;
  *info = hud_player_info_t{};
  if (!IsSlot(index)) return;
  const HostPlayer &player = players_[static_cast<size_t>(index)];
  // The engine hands out its own text; the client copies what it keeps.
  info->name = player.name[0] == '\0' ? nullptr : const_cast<char *>(player.name);
  info->thisplayer = player.thisplayer;
  info->ping = static_cast<short>(player.info.ping);
  // The same record's model and colours as the studio table gives them.
  info->model = player.info.model[0] == '\0' ? nullptr : const_cast<char *>(player.info.model);
  info->topcolor = static_cast<short>(player.info.topcolor);
  info->bottomcolor = static_cast<short>(player.info.bottomcolor);
}

bool Players::UniqueID(int index, unsigned char id[16]) const {
  if (!IsSlot(index)) return false;
  const char *text = players_[static_cast<size_t>(index)].id;
  // Exactly 32 characters are required, so 31 or 33 are refused.
  if (std::strlen(text) != 32) return false;
  for (int i = 0; i < 16; ++i) {
    unsigned int byte = 0;
    // The isxdigit checks come first because %2x alone would also accept a leading space or a
    // sign. For example, "00ff" followed by 28 more digits gives bytes 0x00, 0xff and so on.
    if (!std::isxdigit(static_cast<unsigned char>(text[2 * i])) ||
        !std::isxdigit(static_cast<unsigned char>(text[2 * i + 1])) || std::sscanf(text + 2 * i, "%2x", &byte) != 1)
      return false;
    id[i] = static_cast<unsigned char>(byte);
  }
  return true;
}

Players &PlayerTable() {
  static Players table;
  return table;
}

const scenario::RecordFields &PlayerFields() {
  // An immediately invoked lambda builds the table once, on the first call, and later calls return
  // the same table.
  static const scenario::RecordFields fields = [] {
    scenario::RecordFields all = {
        QORV_RECORD_FIELD(HostPlayer, name), QORV_RECORD_FIELD(HostPlayer, thisplayer),
        QORV_RECORD_FIELD(HostPlayer, bot),  QORV_RECORD_FIELD(HostPlayer, bmcl_ver),
        QORV_RECORD_FIELD(HostPlayer, id),
    };
#define I(member) QORV_RECORD_FIELD(player_info_t, member)
    // With an empty prefix, player_info_t members are named directly, as in "ping".
    all.Nest(
        "", offsetof(HostPlayer, info),
        scenario::RecordFields{I(userid), I(spectator), I(ping), I(packet_loss), I(model), I(topcolor), I(bottomcolor),
                               I(renderframe), I(gaitsequence), I(gaitframe), I(gaityaw), I(prevgaitorigin)});
#undef I
    // State members get the "state." prefix, as in "state.sequence".
    all.Nest("state.", offsetof(HostPlayer, state), EntityStateFields());
    return all;
  }();
  return fields;
}

void InstallPlayerSlots(cl_enginefunc_t *table) {
  Serve<&cl_enginefunc_t::pfnGetPlayerInfo, GetPlayerInfo>(*table);
  Serve<&cl_enginefunc_t::PlayerInfo_ValueForKey, ValueForKey>(*table);
  Serve<&cl_enginefunc_t::GetPlayerUniqueID, GetPlayerUniqueID>(*table);
}

}  // namespace host
