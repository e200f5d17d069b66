// An engine for the menu's benchmarks that answers what the screens ask with fixed data and
// otherwise only counts its calls by slot name: the running game "valley", a 1920 x 1080
// screen, 100 keyboard actions with the first 26 bound, five video modes, two renderers,
// and network slots that compare and print addresses of their own. Every slot it does not
// answer is the stand-in engine's stub, which only counts the call.
// A benchmark changes a slot or two for its own screen and binds the table again.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "engine/menu_api.h"
#include "menu/term/terminal.h"
#include "menu/ui/menu.h"

namespace bench_menu {

// Calls by slot name since the last clear. The address comparison, which the server
// browser makes millions of times, is counted apart so that counting costs it nothing but
// an increment; total_calls includes it.
std::map<std::string, long> &calls();
long &compare_calls();
long total_calls();
void clear_calls();
void count(const char *slot);

struct CountingEngine {
  CountingEngine();
  // Hands the tables to the menu's engine wrapper again, after a slot changed.
  void bind();

  ui_enginefuncs_s funcs{};
  ui_extendedfuncs_s ext{};
  net_api_s net{};
  ui_globalvars_s globals{};
};

// One redraw as the screen stack makes it: the background and logo, then the screen's
// cells, sent to the engine.
void redraw(menu::term::QorvTerminal &terminal, menu::ui::Menu &screen);

// Nanoseconds of one main menu redraw at 1920 x 1080, measured once in this run with its
// own engine: the floor every figure of the menu is compared with.
double main_menu_redraw_ns();

// Times the loop and reports its engine calls per iteration and its time as a ratio to
// the main menu's redraw ("x_main_menu"). The floor is measured first, with its own
// engine; then this benchmark's engine is bound again.
template <typename Step>
void measure(benchmark::State &state, CountingEngine &engine, Step &&step) {
  const double floor = main_menu_redraw_ns();
  engine.bind();
  clear_calls();
  long iterations = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    step();
    ++iterations;
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  state.counters["engine_calls"] = benchmark::Counter(static_cast<double>(total_calls()) / iterations);
  state.counters["x_main_menu"] = benchmark::Counter(ns / iterations / floor);
}

// The redraw of a screen at 1920 x 1080, its glyph pages built before timing.
template <typename MakeScreen>
void measure_redraw(benchmark::State &state, CountingEngine &engine, MakeScreen &&make) {
  menu::term::QorvTerminal terminal;
  terminal.resize(1920, 1080);
  std::unique_ptr<menu::ui::Menu> screen = make();
  redraw(terminal, *screen);
  measure(state, engine, [&] { redraw(terminal, *screen); });
}

}  // namespace bench_menu
