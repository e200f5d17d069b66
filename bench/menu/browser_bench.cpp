// Cost of the server browser against an engine that only counts its calls. Ingestion is
// the hot path: each answer looks for its address among the rows through the engine's
// address comparison, so 10,000 answers make about 50 million comparisons, and the first
// redraw after them sorts once. Measured beside a std::stable_sort of the same 10,000 rows
// and the main menu's redraw of the same run (the floors to compare with), with the
// engine calls of each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/menu/counting_engine.h"
#include "menu/engine/utf8.h"
#include "menu/screens/browser.h"
#include "menu/screens/main_menu.h"

namespace {

using bench_menu::CountingEngine;
using bench_menu::redraw;

constexpr size_t kServers = 10000;

struct Answer {
  netadr_s address{};
  std::string info;
};

// 10,000 servers at distinct addresses, with colour-coded names, maps and player counts
// in no order.
const std::vector<Answer> &answers() {
  static const std::vector<Answer> all = [] {
    const char *const maps[] = {"town", "harbor", "quarry", "depot", "canyon", "citadel"};
    std::vector<Answer> out(kServers);
    uint32_t mix = 12345;
    for (size_t i = 0; i < kServers; ++i) {
      mix = mix * 1103515245u + 12345u;
      out[i].address.type = NA_IP;
      out[i].address.ip[0] = 10;
      out[i].address.ip[1] = static_cast<uint8_t>(i >> 16);
      out[i].address.ip[2] = static_cast<uint8_t>(i >> 8);
      out[i].address.ip[3] = static_cast<uint8_t>(i);
      out[i].address.port = 0x8769;
      out[i].info = "\\host\\^" + std::to_string(1 + mix % 6) + "Server ^7number " + std::to_string(i) + "\\map\\" +
                    maps[(mix >> 8) % 6] + "\\numcl\\" + std::to_string((mix >> 12) % 33) +
                    "\\maxcl\\32\\gamedir\\valley";
    }
    return out;
  }();
  return all;
}

void BM_MainMenuRedraw1080p(benchmark::State &state) {
  CountingEngine engine;
  bench_menu::measure_redraw(state, engine, [] { return std::make_unique<menu::screens::MainMenu>(); });
}
BENCHMARK(BM_MainMenuRedraw1080p)->Unit(benchmark::kMicrosecond);

// The floor of the sort a dirty frame makes: the same rows, the same order of players.
void BM_StableSort10000Rows(benchmark::State &state) {
  CountingEngine engine;
  std::vector<menu::ServerEntry> rows;
  for (const Answer &answer : answers()) rows.push_back({{}, *menu::ServerInfo::parse(answer.address, answer.info)});
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<menu::ServerEntry> copy = rows;
    state.ResumeTiming();
    std::stable_sort(copy.begin(), copy.end(), [](const menu::ServerEntry &a, const menu::ServerEntry &b) {
      return a.info.numcl > b.info.numcl;
    });
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_StableSort10000Rows)->Unit(benchmark::kMicrosecond);

// A fresh Internet browser on its Direct tab, sorted by players: 10,000 answers as the
// engine delivers them (invalid UTF-8 replaced first), then one redraw at 1920 x 1080.
void BM_BrowserIngest10000ThenRedraw1080p(benchmark::State &state) {
  CountingEngine engine;
  menu::term::QorvTerminal terminal;
  terminal.resize(1920, 1080);
  long runs = 0;
  long calls = 0;
  long comparisons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto browser = std::make_unique<menu::screens::Browser>(false);
    browser->active();
    browser->choose_sort_column(menu::screens::Browser::ByPlayers);
    redraw(terminal, *browser);  // the glyph pages of the first draw are not what is measured
    bench_menu::clear_calls();
    state.ResumeTiming();
    for (const Answer &answer : answers()) browser->add_server_to_list(answer.address, menu::utf8_lossy(answer.info));
    redraw(terminal, *browser);
    state.PauseTiming();
    calls += bench_menu::total_calls();
    comparisons += bench_menu::compare_calls();
    ++runs;
    browser.reset();
    state.ResumeTiming();
  }
  state.counters["engine_calls"] = benchmark::Counter(static_cast<double>(calls) / runs);
  state.counters["CompareAdr"] = benchmark::Counter(static_cast<double>(comparisons) / runs);
}
BENCHMARK(BM_BrowserIngest10000ThenRedraw1080p)->Unit(benchmark::kMillisecond);

// A frame of the sorted table of 10,000 rows: only the rows on screen are built.
void BM_BrowserRedraw10000Rows1080p(benchmark::State &state) {
  CountingEngine engine;
  bench_menu::measure_redraw(state, engine, [] {
    auto browser = std::make_unique<menu::screens::Browser>(false);
    browser->active();
    for (const Answer &answer : answers()) browser->add_server_to_list(answer.address, answer.info);
    browser->table_state.selected = kServers / 2;
    return browser;
  });
}
BENCHMARK(BM_BrowserRedraw10000Rows1080p)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
