// The engine's weapon side for the client library: the view-model animations the client
// starts (pfnWeaponAnim, recorded with sequence and body) and the local player's view
// height the event interface reports (EV_LocalPlayerViewheight). InstallWeaponSlots puts
// these slots into every client engine table the stand-in engine builds.
#pragma once

#include <string>
#include <vector>

#include "engine/cdll_int.h"

namespace host {

struct WeaponEngineState {
  float view_height[3] = {};
  std::vector<std::string> weapon_anims;  // "SEQUENCE BODY", in order
};

WeaponEngineState &WeaponEngine();

// Fills the weapon slots of a client engine table whose sub-tables are in place.
void InstallWeaponSlots(cl_enginefunc_t *table);

}  // namespace host
