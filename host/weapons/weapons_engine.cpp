/*
 * Records the weapon animations the client library starts and answers its view-height queries from
 * shared state; InstallWeaponSlots wires these handlers into a client engine table.
 */
#include "host/weapons/weapons_engine.h"

#include "engine/event_api.h"
#include "host/client/client_slots.h"

namespace host {

namespace {

void WeaponAnim(int sequence, int body) {
  // Animations are kept only while engine calls are being recorded.
  if (Engine().calls.Recording())
    WeaponEngine().weapon_anims.push_back(std::to_string(sequence) + " " + std::to_string(body));
}

void LocalPlayerViewheight(float *view_height) {
  // A null buffer is ignored.
  if (view_height == nullptr) return;
  for (int i = 0; i < 3; ++i) view_height[i] = WeaponEngine().view_height[i];
}

}  // namespace

WeaponEngineState &WeaponEngine() {
  static WeaponEngineState state;
  return state;
}

void InstallWeaponSlots(cl_enginefunc_t *table) {
  Serve<&cl_enginefunc_t::pfnWeaponAnim, WeaponAnim>(*table);
  if (table->pEventAPI != nullptr) {
    Serve<&event_api_t::EV_LocalPlayerViewheight, LocalPlayerViewheight>(*table->pEventAPI);
  }
}

}  // namespace host
