// Cost of the settings screens against an engine that only counts its calls: the redraw
// of the keyboard screen with 100 actions and of the video screen with its frame-rate
// popup open, each beside the main menu's redraw of the same run (the floor), and the
// engine calls of one load_keys.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/menu/counting_engine.h"
#include "menu/screens/controls.h"
#include "menu/screens/main_menu.h"
#include "menu/screens/video_config.h"

namespace {

using bench_menu::CountingEngine;

void BM_MainMenuRedraw1080p(benchmark::State &state) {
  CountingEngine engine;
  bench_menu::measure_redraw(state, engine, [] { return std::make_unique<menu::screens::MainMenu>(); });
}
BENCHMARK(BM_MainMenuRedraw1080p)->Unit(benchmark::kMicrosecond);

void BM_KeyboardRedraw100Actions1080p(benchmark::State &state) {
  CountingEngine engine;
  bench_menu::measure_redraw(state, engine, [] {
    auto screen = std::make_unique<menu::screens::Controls>();
    screen->table.state.selected = 40;
    screen->focus = menu::screens::Controls::Focus::Table;
    return screen;
  });
}
BENCHMARK(BM_KeyboardRedraw100Actions1080p)->Unit(benchmark::kMicrosecond);

void BM_VideoFpsPopupRedraw1080p(benchmark::State &state) {
  CountingEngine engine;
  bench_menu::measure_redraw(state, engine, [] {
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
  bench_menu::calls().clear();
  long runs = 0;
  for (auto _ : state) {
    screen.load_keys();
    ++runs;
  }
  for (const auto &[slot, n] : bench_menu::calls()) {
    state.counters[slot] = benchmark::Counter(static_cast<double>(n) / runs);
  }
  state.counters["rows"] = static_cast<double>(screen.table.items.size());
}
BENCHMARK(BM_LoadKeys100Actions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
