// The weapon element's frame: HUD_Redraw with the selection open over 20 weapons, the
// classic crosshair, the ammunition numbers, four secondary counters and twelve pickups,
// against the empty HUD_Redraw of the same engine (nothing to draw) in the same run.
// The counter engine_calls is what one frame asks of the engine.
#include <benchmark/benchmark.h>

#include <vector>

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/ammo/ammo_history.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "tests/support/counting_client.h"

namespace {

constexpr float kTime = 2.0f;  // the HUD time stands still: nothing fades or expires

void Send(const char *name, std::vector<uint8_t> payload, int (CHudAmmo::*handler)(const char *, int, void *)) {
  (gHUD.m_Ammo.*handler)(name, static_cast<int>(payload.size()), payload.data());
}

std::vector<uint8_t> WeaponList(int id, int bucket, int position) {
  std::vector<uint8_t> msg = {'w', 'e', 'a', 'p', 'o', 'n', 0};
  const int type = id % 16 + 1;
  for (int field : {type, 90, type + 16, 30, bucket, position, id, 0}) msg.push_back(static_cast<uint8_t>(field));
  return msg;
}

// Nothing to draw: no suit, no weapon, no selection, no pickups, no counters.
void EmptyHud() {
  gHUD.m_iLogo = 0;
  gHUD.m_iWeaponBits = 0;
  gHUD.m_Ammo.m_pWeapon = nullptr;
  gpActiveSel = nullptr;
  gHR.Reset();
  gHUD.m_AmmoSecondary.m_iFlags = 0;
}

// Twenty weapons over the five buckets, the selection open in the first, a rifle with a
// clip, a reserve and secondary ammunition, four counters and twelve pickups.
void FullHud() {
  gHUD.m_iLogo = 0;
  int bits = 1 << WEAPON_SUIT;
  int n = 0;
  for (int id = 1; id <= 30 && n < 20; ++id, ++n) {
    Send("WeaponList", WeaponList(id, n % 5, n / 5), &CHudAmmo::MsgFunc_WeaponList);
    bits |= 1 << id;
  }
  for (int type = 1; type < MAX_AMMO_TYPES; ++type) gWR.SetAmmo(type, 20 + type);
  gHUD.m_iWeaponBits = bits;
  gHUD.m_Ammo.Think();
  gHUD.Redraw(kTime, 0);
  Send("CurWeapon", {1, 5, 20}, &CHudAmmo::MsgFunc_CurWeapon);
  gpActiveSel = gWR.GetFirstPos(0);
  for (int i = 0; i < 4; ++i) {
    std::vector<uint8_t> value = {static_cast<uint8_t>(i), static_cast<uint8_t>(5 + 40 * i)};
    gHUD.m_AmmoSecondary.MsgFunc_SecAmmoVal("SecAmmoVal", 2, value.data());
  }
  gHR.iCurrentHistorySlot = 0;
  for (int i = 0; i < MAX_HISTORY; ++i) gHR.AddToHistory(i % 2 ? HISTSLOT_AMMO : HISTSLOT_WEAP, 5, 30);
}

void Measure(benchmark::State &state) {
  const uint64_t before = qorv_test::EngineCalls();
  for (auto _ : state) HUD_Redraw(kTime, 0);
  state.counters["engine_calls"] =
      benchmark::Counter(static_cast<double>(qorv_test::EngineCalls() - before), benchmark::Counter::kAvgIterations);
}

void BM_HudRedrawEmpty(benchmark::State &state) {
  if (!qorv_test::BindCountingClient()) return state.SkipWithError("the client did not bind with every HUD sprite");
  EmptyHud();
  Measure(state);
}
BENCHMARK(BM_HudRedrawEmpty);

void BM_HudRedrawWeapons(benchmark::State &state) {
  if (!qorv_test::BindCountingClient()) return state.SkipWithError("the client did not bind with every HUD sprite");
  FullHud();
  if (gpActiveSel == nullptr || gHR.rgAmmoHistory[MAX_HISTORY - 1].type == HISTSLOT_EMPTY) {
    state.SkipWithError("the weapon HUD is not set up");
    return;
  }
  Measure(state);
}
BENCHMARK(BM_HudRedrawWeapons);

}  // namespace
