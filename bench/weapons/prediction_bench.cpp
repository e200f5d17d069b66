// The weapon step the engine runs for every unacknowledged command of every frame
// (HUD_PostRunCmd), against the stand-in engine counting its calls: the knife idling, the knife
// slashing, a re-prediction of 64 commands (63 without runfuncs, the last with), the AK47
// firing every command, and the M3's whole shell-by-shell reload, per command. Each
// command includes the engine's copy of `from` into `to`; the floor, in the same run, is
// that copy alone.
#include <benchmark/benchmark.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "engine/local_state.h"
#include "engine/usercmd.h"
#include "tests/support/counting_client.h"

namespace {

// False, with the benchmark stopped, when the client could not be bound.
bool Bound(benchmark::State &state) {
  if (qorv_test::BindCountingClient()) return true;
  state.SkipWithError("the client did not bind with every HUD sprite");
  return false;
}

// Holding the knife with a view model, the player free to use it.
local_state_t HoldingTheKnife(float idle) {
  local_state_t state{};
  state.client.m_iId = 29;
  state.client.iuser3 = 1;
  state.client.viewmodel = 1;
  state.client.health = 100;
  state.weapondata[29].m_iId = 29;
  state.weapondata[29].m_iClip = -1;
  state.weapondata[29].m_flTimeWeaponIdle = idle;
  return state;
}

usercmd_t Command(int buttons) {
  usercmd_t cmd{};
  cmd.msec = 10;
  cmd.buttons = static_cast<uint16_t>(buttons);
  return cmd;
}

void BM_CopyLocalState(benchmark::State &state) {
  const local_state_t from = HoldingTheKnife(5.0f);
  local_state_t to;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&from);
    to = from;
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(&to);
}
BENCHMARK(BM_CopyLocalState);

// One command from the same state over and over, as the engine repeats it.
void RunOneCommand(benchmark::State &state, local_state_t from, int buttons) {
  if (!Bound(state)) return;
  usercmd_t cmd = Command(buttons);
  local_state_t to;
  unsigned int seed = 0;
  for (auto _ : state) {
    to = from;
    HUD_PostRunCmd(&from, &to, &cmd, 1, 2.0, seed++);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(&to);
}

void BM_KnifeIdle(benchmark::State &state) { RunOneCommand(state, HoldingTheKnife(5.0f), 0); }
BENCHMARK(BM_KnifeIdle);

void BM_KnifeSlash(benchmark::State &state) { RunOneCommand(state, HoldingTheKnife(5.0f), BUTTON_ATTACK); }
BENCHMARK(BM_KnifeSlash);

// The engine predicting again: 64 commands chained from the acknowledged state, only
// the newest one a final run.
void BM_Reprediction64(benchmark::State &state) {
  if (!Bound(state)) return;
  const local_state_t acknowledged = HoldingTheKnife(0.3f);
  local_state_t states[2];
  unsigned int seed = 0;
  for (auto _ : state) {
    states[0] = acknowledged;
    double time = 2.0;
    for (int i = 0; i < 64; ++i) {
      usercmd_t cmd = Command(i % 40 < 30 ? BUTTON_ATTACK : 0);
      local_state_t &from = states[i & 1];
      local_state_t &to = states[(i + 1) & 1];
      to = from;
      HUD_PostRunCmd(&from, &to, &cmd, i == 63, time, seed + static_cast<unsigned int>(i));
      to.playerstate.oldbuttons = cmd.buttons;
      time += 0.01;
    }
    benchmark::ClobberMemory();
  }
  state.counters["per_command"] =
      benchmark::Counter(64, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Reprediction64);

// Holding a firearm with a clip, on ground, the player free to shoot.
local_state_t HoldingAFirearm(int id, int clip) {
  local_state_t state = HoldingTheKnife(5.0f);
  state.client.m_iId = id;
  state.client.flags = 512;
  state.weapondata[id].m_iId = id;
  state.weapondata[id].m_iClip = clip;
  state.weapondata[id].m_flTimeWeaponIdle = 5.0f;
  return state;
}

// Every command fires: the state is the same before each, the clip full, the timers ready.
void BM_AK47Fire(benchmark::State &state) { RunOneCommand(state, HoldingAFirearm(28, 30), BUTTON_ATTACK); }
BENCHMARK(BM_AK47Fire);

// The trigger on an empty tube, then the idle loading eight shells from the reserve and
// pumping: 500 commands of 10 ms, each a final run, chained as the engine runs them.
void BM_M3ReloadCycle(benchmark::State &state) {
  constexpr int kCommands = 500;
  if (!Bound(state)) return;
  local_state_t empty = HoldingAFirearm(21, 0);
  empty.client.ammo_shells = 10;
  empty.client.vuser4[0] = 5;
  empty.client.vuser4[1] = 10;
  local_state_t states[2];
  unsigned int seed = 0;
  for (auto _ : state) {
    states[0] = empty;
    double time = 2.0;
    for (int i = 0; i < kCommands; ++i) {
      usercmd_t cmd = Command(i == 0 ? BUTTON_ATTACK : 0);
      local_state_t &from = states[i & 1];
      local_state_t &to = states[(i + 1) & 1];
      to = from;
      HUD_PostRunCmd(&from, &to, &cmd, 1, time, seed++);
      to.playerstate.oldbuttons = cmd.buttons;
      time += 0.01;
    }
    benchmark::ClobberMemory();
  }
  const local_state_t &last = states[kCommands & 1];
  if (last.weapondata[21].m_iClip != 8 || last.weapondata[21].m_fInSpecialReload != 0) {
    state.SkipWithError("the reload cycle did not fill the tube and pump");
  }
  state.counters["per_command"] =
      benchmark::Counter(kCommands, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_M3ReloadCycle);

}  // namespace

BENCHMARK_MAIN();
