// The HUD's per-frame cost against the stand-in engine counting its calls: a full HUD_Redraw,
// and the text routines that elements call many times a frame.
#include <benchmark/benchmark.h>

#include "cl_dll/draw_util.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "tests/support/counting_client.h"

namespace {

// False, with the benchmark stopped, when the client could not be bound.
bool Bound(benchmark::State &state) {
  if (qorv_test::BindCountingClient()) return true;
  state.SkipWithError("the client did not bind with every HUD sprite");
  return false;
}

void BM_HudRedraw(benchmark::State &state) {
  if (!Bound(state)) return;
  gHUD.m_iLogo = 1;
  float t = 1.0f;
  for (auto _ : state) {
    HUD_Redraw(t, 0);
    t += 0.01f;
  }
}
BENCHMARK(BM_HudRedraw);

void BM_DrawHudString(benchmark::State &state) {
  if (!Bound(state)) return;
  const char *text = "\\yMoney\\w: ^2$16000 \\dand some more text to draw";
  for (auto _ : state) benchmark::DoNotOptimize(DrawUtils::DrawHudString(10, 10, 0, text, 255, 160, 0));
}
BENCHMARK(BM_DrawHudString);

void BM_DrawHudStringReverse(benchmark::State &state) {
  if (!Bound(state)) return;
  const char *text = "\\yMoney\\w: ^2$16000 \\dand some more text to draw";
  for (auto _ : state) benchmark::DoNotOptimize(DrawUtils::DrawHudStringReverse(600, 10, 0, text, 255, 160, 0));
}
BENCHMARK(BM_DrawHudStringReverse);

void BM_DrawHudNumber2(benchmark::State &state) {
  if (!Bound(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(DrawUtils::DrawHudNumber2(10, 10, true, 5, 16000, 255, 160, 0));
}
BENCHMARK(BM_DrawHudNumber2);

}  // namespace

BENCHMARK_MAIN();
