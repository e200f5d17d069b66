// Cost of the menu's drawing: one full-grid redraw against an engine that does
// nothing but count its calls, and the rasterising of one glyph atlas page.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/menu_api.h"
#include "host/core/engine.h"
#include "host/menu/menu_slots.h"
#include "menu/engine/ui_engine.h"
#include "menu/term/glyph_map.h"
#include "menu/term/terminal.h"

namespace {

// Counts every call of the counted slots across all benchmarks and is never reset, so a benchmark
// reports the difference between two readings.
long g_calls = 0;
int g_next_picture = 1;

HIMAGE noop_load(const char *, const uint8_t *, int, int) {
  ++g_calls;
  return g_next_picture++;
}
void noop_free(const char *) { ++g_calls; }
// Every picture reports the same 136 x 151 size.
int noop_width(HIMAGE) { return 136; }
int noop_height(HIMAGE) { return 151; }
void noop_set(HIMAGE, int, int, int, int) { ++g_calls; }
void noop_draw(int, int, int, int, const wrect_s *) { ++g_calls; }
void noop_fill(int, int, int, int, int, int, int, int) { ++g_calls; }
float noop_cvar(const char *) { return 0.0f; }

struct NoopEngine {
  ui_enginefuncs_s funcs{};
  ui_globalvars_s globals{};

  // Starts from the stubbed table so that any slot not assigned below still only counts. Binding
  // in the constructor makes the latest engine the one the menu draws through.
  NoopEngine(int width, int height) {
    // Every slot the stand-in's stub, which only counts the call; the answers on top.
    host::Engine().calls.SetRecording(false);
    funcs = host::UiEngineSlots::Stubbed();
    funcs.pfnPIC_Load = noop_load;
    funcs.pfnPIC_Free = noop_free;
    funcs.pfnPIC_Width = noop_width;
    funcs.pfnPIC_Height = noop_height;
    funcs.pfnPIC_Set = noop_set;
    funcs.pfnPIC_DrawTrans = noop_draw;
    funcs.pfnPIC_Draw = noop_draw;
    funcs.pfnFillRGBA = noop_fill;
    funcs.pfnGetCvarFloat = noop_cvar;
    globals.scrWidth = width;
    globals.scrHeight = height;
    // The menu gets a pointer to this object's globals, so the engine must live as long as the
    // drawing does.
    menu::UiEngine::get().bind(funcs, &globals);
  }
};

// Every cell holds a character; a quarter of the rows have a coloured background.
void fill_screen(const menu::kit::Rect &area, menu::kit::Buffer &buffer) {
  using menu::kit::Color;
  static const Color kColors[] = {Color::White, Color::Yellow, Color::Cyan, Color::Gray, Color::Red};
  static const std::string kText = "The quick brown fox jumps over the lazy dog 0123456789 ┌─┐│└┘ Привет ↑↓ ";
  for (uint16_t row = 0; row < area.height; ++row) {
    menu::kit::Style style;
    // Foreground colours cycle through five colours by row. Rows 0, 4, 8 and so on also get a dark
    // grey background.
    style.set_fg(kColors[row % 5]);
    if (row % 4 == 0) style.set_bg(Color::DarkGray);
    std::string line;
    while (line.size() < 4u * area.width) line += kText;
    buffer.set_stringn(0, row, line, area.width, style);
  }
}

void BM_FullGridRedraw1080p(benchmark::State &state) {
  NoopEngine engine(1920, 1080);
  menu::term::QorvTerminal terminal;
  terminal.resize(1920, 1080);
  auto frame = [](const menu::kit::Rect &area, menu::kit::Buffer &buffer, const menu::ui::Screen &) {
    fill_screen(area, buffer);
  };
  // The engine calls of this first draw fall before calls_before and are not counted.
  terminal.draw(frame);  // pages are built once, before timing
  long calls_before = g_calls;
  long frames = 0;
  for (auto _ : state) {
    terminal.draw(frame);
    ++frames;
  }
  state.counters["engine_calls_per_frame"] =
      benchmark::Counter(static_cast<double>(g_calls - calls_before) / static_cast<double>(frames));
  const auto area = terminal.backend().area();
  state.counters["cells"] = area.width * area.height;
}
BENCHMARK(BM_FullGridRedraw1080p)->Unit(benchmark::kMicrosecond);

void BM_DrawBufferOnly1080p(benchmark::State &state) {
  NoopEngine engine(1920, 1080);
  menu::term::QorvTerminal terminal;
  terminal.resize(1920, 1080);
  terminal.draw([](const menu::kit::Rect &area, menu::kit::Buffer &buffer, const menu::ui::Screen &) {
    fill_screen(area, buffer);
  });
  // Times only sending the already-filled buffer to the engine, without refilling it or diffing.
  for (auto _ : state) terminal.backend().draw_buffer(terminal.buffer());
}
BENCHMARK(BM_DrawBufferOnly1080p)->Unit(benchmark::kMicrosecond);

void BM_PageBuild(benchmark::State &state) {
  const float px = static_cast<float>(state.range(0));
  const menu::term::Font font(px);
  const auto metrics = font.metrics();
  for (auto _ : state) {
    // A new map each iteration, so every round renders page 0 from empty at the font's cell size.
    menu::term::GlyphMap page;
    auto bytes = menu::term::GlyphMap::render(0, font, metrics.width, metrics.height, page);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_PageBuild)->Arg(28)->Arg(42)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
