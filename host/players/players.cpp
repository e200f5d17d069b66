#include "host/players/players.h"

#include "host/client/client_slots.h"
#include "host/entities/entity_fields.h"

namespace host {

namespace {

void GetPlayerInfo(int player, hud_player_info_t *info) { PlayerTable().Fill(player, info); }

}  // namespace

void Players::Fill(int index, hud_player_info_t *info) const {
  if (info == nullptr) return;
  *info = hud_player_info_t{};
  if (!IsSlot(index)) return;
  const HostPlayer &player = players_[static_cast<size_t>(index)];
  // The engine hands out its own text; the client copies what it keeps.
  info->name = player.name[0] == '\0' ? nullptr : const_cast<char *>(player.name);
  info->thisplayer = player.thisplayer;
  // The same record's model and colours as the studio table gives them.
  info->model = player.info.model[0] == '\0' ? nullptr : const_cast<char *>(player.info.model);
  info->topcolor = static_cast<short>(player.info.topcolor);
  info->bottomcolor = static_cast<short>(player.info.bottomcolor);
}

Players &PlayerTable() {
  static Players table;
  return table;
}

const scenario::RecordFields &PlayerFields() {
  static const scenario::RecordFields fields = [] {
    scenario::RecordFields all = {
        QORV_RECORD_FIELD(HostPlayer, name),
        QORV_RECORD_FIELD(HostPlayer, thisplayer),
    };
#define I(member) QORV_RECORD_FIELD(player_info_t, member)
    all.Nest(
        "", offsetof(HostPlayer, info),
        scenario::RecordFields{I(userid), I(spectator), I(ping), I(packet_loss), I(model), I(topcolor), I(bottomcolor),
                               I(renderframe), I(gaitsequence), I(gaitframe), I(gaityaw), I(prevgaitorigin)});
#undef I
    all.Nest("state.", offsetof(HostPlayer, state), EntityStateFields());
    return all;
  }();
  return fields;
}

void InstallPlayerSlots(cl_enginefunc_t *table) { Serve<&cl_enginefunc_t::pfnGetPlayerInfo, GetPlayerInfo>(*table); }

}  // namespace host
