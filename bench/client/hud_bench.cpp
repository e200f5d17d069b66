// The HUD's per-frame cost against an engine whose calls do nothing: a full HUD_Redraw,
// and the text routines that elements call many times a frame.
#include <benchmark/benchmark.h>

#include "bench/client/noop_engine.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"

namespace {

using bench_client::BindNoOpEngine;

void BM_HudRedraw(benchmark::State &state) {
  BindNoOpEngine();
  gHUD.m_iLogo = 1;
  float t = 1.0f;
  for (auto _ : state) {
    HUD_Redraw(t, 0);
    t += 0.01f;
  }
}
BENCHMARK(BM_HudRedraw);

void BM_DrawHudString(benchmark::State &state) {
  BindNoOpEngine();
  const char *text = "\\yMoney\\w: ^2$16000 \\dand some more text to draw";
  for (auto _ : state) benchmark::DoNotOptimize(DrawUtils::DrawHudString(10, 10, 0, text, 255, 160, 0));
}
BENCHMARK(BM_DrawHudString);

void BM_DrawHudStringReverse(benchmark::State &state) {
  BindNoOpEngine();
  const char *text = "\\yMoney\\w: ^2$16000 \\dand some more text to draw";
  for (auto _ : state) benchmark::DoNotOptimize(DrawUtils::DrawHudStringReverse(600, 10, 0, text, 255, 160, 0));
}
BENCHMARK(BM_DrawHudStringReverse);

void BM_DrawHudNumber2(benchmark::State &state) {
  BindNoOpEngine();
  for (auto _ : state) benchmark::DoNotOptimize(DrawUtils::DrawHudNumber2(10, 10, true, 5, 16000, 255, 160, 0));
}
BENCHMARK(BM_DrawHudNumber2);

}  // namespace

BENCHMARK_MAIN();
