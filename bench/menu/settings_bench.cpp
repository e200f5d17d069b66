// Cost of the settings screens against an engine that only counts its calls: the redraw
// of the keyboard screen with 100 actions and of the video screen with its frame-rate
// popup open, each beside the main menu's redraw of the same run (compare the times: the
// main menu is the floor), and the engine calls of one load_keys.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/menu/counting_engine.h"
#include "menu/screens/controls.h"
#include "menu/screens/main_menu.h"
#include "menu/screens/video_config.h"

namespace {

using menu_bench::CountingEngine;
using menu_bench::g_calls;
using menu_bench::measure_redraw;

void BM_MainMenuRedraw1080p(benchmark::State &state) {
  measure_redraw(state, [] { return std::make_unique<menu::screens::MainMenu>(); });
}
BENCHMARK(BM_MainMenuRedraw1080p)->Unit(benchmark::kMicrosecond);

void BM_KeyboardRedraw100Actions1080p(benchmark::State &state) {
  measure_redraw(state, [] {
    auto screen = std::make_unique<menu::screens::Controls>();
    screen->table.state.selected = 40;
    screen->focus = menu::screens::Controls::Focus::Table;
    return screen;
  });
}
BENCHMARK(BM_KeyboardRedraw100Actions1080p)->Unit(benchmark::kMicrosecond);

void BM_VideoFpsPopupRedraw1080p(benchmark::State &state) {
  measure_redraw(state, [] {
    auto screen = std::make_unique<menu::screens::VideoConfig>();
    screen->list.state.select(5);  // "FPS limit", its popup open
    screen->list.grabbed = 5;
    return screen;
  });
}
BENCHMARK(BM_VideoFpsPopupRedraw1080p)->Unit(benchmark::kMicrosecond);

// Each action asks the binding of all 256 keys.
void BM_LoadKeys100Actions(benchmark::State &state) {
  CountingEngine engine;
  menu::screens::Controls screen;
  menu_bench::clear_calls();
  long runs = 0;
  for (auto _ : state) {
    screen.load_keys();
    ++runs;
  }
  for (const auto &[slot, n] : g_calls) state.counters[slot] = benchmark::Counter(static_cast<double>(n) / runs);
  state.counters["rows"] = static_cast<double>(screen.table.items.size());
}
BENCHMARK(BM_LoadKeys100Actions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
