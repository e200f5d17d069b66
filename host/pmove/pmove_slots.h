// The callbacks of the player-move record, in record order; the kit of
// host/core/slot_table.h gives their names, stubs and served functions. The record's
// layout itself is checked in engine/player_move.h.
#pragma once

#include "engine/player_move.h"
#include "host/core/slot_table.h"

// clang-format off
#define QORV_PMOVE_CALLBACKS(FN, DATA) \
  FN(PM_Info_ValueForKey) FN(PM_Particle) FN(PM_TestPlayerPosition) FN(Con_NPrintf) FN(Con_DPrintf) \
  FN(Con_Printf) FN(Sys_FloatTime) FN(PM_StuckTouch) FN(PM_PointContents) FN(PM_TruePointContents) \
  FN(PM_HullPointContents) FN(PM_PlayerTrace) FN(PM_TraceLine) FN(RandomLong) FN(RandomFloat) \
  FN(PM_GetModelType) FN(PM_GetModelBounds) FN(PM_HullForBsp) FN(PM_TraceModel) FN(COM_FileSize) \
  FN(COM_LoadFile) FN(COM_FreeFile) FN(memfgets) FN(PM_PlaySound) FN(PM_TraceTexture) \
  FN(PM_PlaybackEventFull) FN(PM_PlayerTraceEx) FN(PM_TestPlayerPositionEx) FN(PM_TraceLineEx)
// clang-format on

namespace host {
QORV_SLOT_RECORD(PmoveSlots, playermove_t, QORV_PMOVE_CALLBACKS);
}  // namespace host
