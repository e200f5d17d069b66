#include "host/players/players.h"

#include <cstring>

#include "host/client/client_slots.h"

namespace host {

namespace {

void GetPlayerInfo(int player, hud_player_info_t *info) { PlayerTable().Fill(player, info); }

const char *ValueForKey(int player, const char *key) {
  if (!Players::IsSlot(player) || key == nullptr) return "";
  const HostPlayer &record = PlayerTable().At(player);
  if (std::strcmp(key, "*bot") == 0) return record.bot;
  if (std::strcmp(key, "bmcl_ver") == 0) return record.bmcl_ver;
  return "";
}

int IsLocal(int slot) { return Players::IsSlot(slot + 1) && PlayerTable().At(slot + 1).thisplayer != 0 ? 1 : 0; }

}  // namespace

void Players::Fill(int index, hud_player_info_t *info) const {
  if (info == nullptr) return;
  *info = hud_player_info_t{};
  if (!IsSlot(index)) return;
  const HostPlayer &player = players_[static_cast<size_t>(index)];
  // The engine hands out its own text; the client copies what it keeps.
  info->name = player.name[0] == '\0' ? nullptr : const_cast<char *>(player.name);
  info->thisplayer = player.thisplayer;
  info->ping = player.ping;
}

Players &PlayerTable() {
  static Players table;
  return table;
}

const scenario::RecordFields &PlayerFields() {
  static const scenario::RecordFields fields = {
      QORV_RECORD_FIELD(HostPlayer, name),     QORV_RECORD_FIELD(HostPlayer, thisplayer),
      QORV_RECORD_FIELD(HostPlayer, ping),     QORV_RECORD_FIELD(HostPlayer, bot),
      QORV_RECORD_FIELD(HostPlayer, bmcl_ver),
  };
  return fields;
}

void InstallPlayerSlots(cl_enginefunc_t *table) {
  Serve<&cl_enginefunc_t::pfnGetPlayerInfo, GetPlayerInfo>(*table);
  Serve<&cl_enginefunc_t::PlayerInfo_ValueForKey, ValueForKey>(*table);
  if (table->pEventAPI != nullptr) Serve<&event_api_t::EV_IsLocal, IsLocal>(*table->pEventAPI);
}

}  // namespace host
