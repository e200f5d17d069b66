// An engine for the menu's benchmarks that does nothing but count its calls: pictures,
// variables and commands answer at once, the keyboard screen's action list holds 100
// actions bound to the first 26 letters, and the network slots compare and print addresses
// of their own. Binding it hands its tables to the menu.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "engine/menu_api.h"
#include "menu/term/terminal.h"
#include "menu/ui/menu.h"

namespace menu_bench {

// Calls by slot name; the address comparison, which the server browser makes millions of
// times, is counted apart so that counting costs it nothing but an increment.
extern std::map<std::string, long> g_calls;
extern long g_compare_calls;
long total_calls();
void clear_calls();

struct CountingEngine {
  ui_enginefuncs_s funcs{};
  ui_extendedfuncs_s ext{};
  net_api_s net{};
  ui_globalvars_s globals{};

  CountingEngine();
};

// One redraw as the screen stack makes it: the background and logo, then the screen's
// cells, sent to the engine.
void redraw(menu::term::QorvTerminal &terminal, menu::ui::Menu &screen);

// Redraws of one screen at 1920 x 1080, with the engine calls per frame.
template <typename MakeScreen>
void measure_redraw(benchmark::State &state, MakeScreen &&make) {
  CountingEngine engine;
  menu::term::QorvTerminal terminal;
  terminal.resize(1920, 1080);
  std::unique_ptr<menu::ui::Menu> screen = make();
  redraw(terminal, *screen);  // the glyph pages are built once, before timing
  clear_calls();
  long frames = 0;
  for (auto _ : state) {
    redraw(terminal, *screen);
    ++frames;
  }
  state.counters["engine_calls_per_frame"] = benchmark::Counter(static_cast<double>(total_calls()) / frames);
}

}  // namespace menu_bench
