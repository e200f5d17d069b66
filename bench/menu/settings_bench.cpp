// Cost of the settings screens against an engine that only counts its calls: the redraw
// of the keyboard screen with 100 actions and of the video screen with its frame-rate
// popup open, each beside the main menu's redraw of the same run (compare the times: the
// main menu is the floor), and the engine calls of one load_keys.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/menu_api.h"
#include "menu/engine/ui_engine.h"
#include "menu/screens/controls.h"
#include "menu/screens/main_menu.h"
#include "menu/screens/video_config.h"
#include "menu/term/terminal.h"

namespace {

std::map<std::string, long> g_calls;
std::string g_actions;
ui_gameinfo2_s g_game{};
ui_kbutton_s g_button{};
int g_next_picture = 1;

void count(const char *slot) { ++g_calls[slot]; }

HIMAGE pic_load(const char *, const uint8_t *, int, int) {
  count("pfnPIC_Load");
  return g_next_picture++;
}
void pic_free(const char *) { count("pfnPIC_Free"); }
int pic_width(HIMAGE) { return 136; }
int pic_height(HIMAGE) { return 151; }
void pic_set(HIMAGE, int, int, int, int) { count("pfnPIC_Set"); }
void pic_draw(int, int, int, int, const wrect_s *) { count("pfnPIC_Draw"); }
void fill(int, int, int, int, int, int, int, int) { count("pfnFillRGBA"); }
cvar_t *register_variable(const char *, const char *, int) { return nullptr; }
float cvar_float(const char *) { return 0.0f; }
const char *cvar_string(const char *) { return ""; }
void cvar_set_string(const char *, const char *) {}
void cvar_set_value(const char *, float) {}
int add_command(const char *, void (*)()) { return 1; }
void client_cmd(int, const char *) { count("pfnClientCmd"); }
void con_printf(const char *, ...) {}
void play_sound(const char *) {}
int in_game() { return 0; }
int map_valid(const char *) { return 1; }
void key_dest(int) {}
void clear_states() {}
const char *mode_string(int mode) {
  static const char *const kModes[] = {"640x480", "800x600", "1024x768", "1280x720", "1920x1080"};
  return mode >= 0 && mode < 5 ? kModes[mode] : nullptr;
}
ui_kbutton_s *key_state(const char *) { return &g_button; }

// The actions file of the keyboard screen; every other file is missing.
byte *load_file(const char *path, int *length) {
  count("COM_LoadFile");
  if (std::strcmp(path, "gfx/shell/kb_act.lst") != 0) return nullptr;
  *length = static_cast<int>(g_actions.size());
  return reinterpret_cast<byte *>(g_actions.data());
}
void free_file(void *) { count("COM_FreeFile"); }

// Action n is bound to key 'a' + n % 26 (the first 26 actions), the rest are unbound.
const char *key_binding(int key) {
  count("pfnKeyGetBinding");
  static std::string bound[256];
  if (key < 'a' || key > 'z') return nullptr;
  bound[key] = "+action" + std::to_string(key - 'a');
  return bound[key].c_str();
}
const char *key_name(int key) {
  count("pfnKeynumToString");
  static char names[256][2];
  names[key & 255][0] = static_cast<char>(key & 255);
  return names[key & 255];
}

ui_gameinfo2_s *game_info(int) { return &g_game; }
int renderers(unsigned index, char *short_name, size_t short_size, char *long_name, size_t long_size) {
  static const char *const kShort[] = {"nullrender", "glrender"};
  static const char *const kLong[] = {"No drawing", "OpenGL"};
  if (index >= 2) return 0;
  if (short_name) std::snprintf(short_name, short_size, "%s", kShort[index]);
  if (long_name) std::snprintf(long_name, long_size, "%s", kLong[index]);
  return 1;
}

struct CountingEngine {
  ui_enginefuncs_s funcs{};
  ui_extendedfuncs_s ext{};
  ui_globalvars_s globals{};

  CountingEngine() {
    funcs.pfnPIC_Load = pic_load;
    funcs.pfnPIC_Free = pic_free;
    funcs.pfnPIC_Width = pic_width;
    funcs.pfnPIC_Height = pic_height;
    funcs.pfnPIC_Set = pic_set;
    funcs.pfnPIC_Draw = pic_draw;
    funcs.pfnPIC_DrawTrans = pic_draw;
    funcs.pfnFillRGBA = fill;
    funcs.pfnRegisterVariable = register_variable;
    funcs.pfnGetCvarFloat = cvar_float;
    funcs.pfnGetCvarString = cvar_string;
    funcs.pfnCvarSetString = cvar_set_string;
    funcs.pfnCvarSetValue = cvar_set_value;
    funcs.pfnAddCommand = add_command;
    funcs.pfnClientCmd = client_cmd;
    funcs.Con_Printf = con_printf;
    funcs.pfnPlayLocalSound = play_sound;
    funcs.pfnClientInGame = in_game;
    funcs.pfnIsMapValid = map_valid;
    funcs.pfnSetKeyDest = key_dest;
    funcs.pfnKeyClearStates = clear_states;
    funcs.pfnGetModeString = mode_string;
    funcs.pfnKeyGetState = key_state;
    funcs.COM_LoadFile = load_file;
    funcs.COM_FreeFile = free_file;
    funcs.pfnKeyGetBinding = key_binding;
    funcs.pfnKeynumToString = key_name;
    ext.pfnGetGameInfo = game_info;
    ext.pfnGetRenderers = renderers;
    std::snprintf(g_game.gamefolder, sizeof g_game.gamefolder, "valley");
    std::snprintf(g_game.title, sizeof g_game.title, "Valley");
    std::snprintf(g_game.trainmap, sizeof g_game.trainmap, "tutorial");
    globals.scrWidth = 1920;
    globals.scrHeight = 1080;
    globals.maxClients = 1;
    g_actions.clear();
    for (int n = 0; n < 100; ++n) {
      g_actions += "\"+action" + std::to_string(n) + "\" \"Action number " + std::to_string(n) + "\"\n";
    }
    menu::UiEngine::get().bind(funcs, &globals);
    menu::UiEngine::get().bind_ext(ext);
  }
};

// One redraw as the screen stack makes it: the background and logo, then the screen's
// cells, sent to the engine.
void redraw(menu::term::QorvTerminal &terminal, menu::ui::Menu &screen) {
  terminal.backend().draw_background();
  terminal.draw([&](const menu::kit::Rect &area, menu::kit::Buffer &buffer, const menu::ui::Screen &s) {
    screen.draw(area, buffer, s);
  });
}

template <typename MakeScreen>
void measure_redraw(benchmark::State &state, MakeScreen &&make) {
  CountingEngine engine;
  menu::term::QorvTerminal terminal;
  terminal.resize(1920, 1080);
  std::unique_ptr<menu::ui::Menu> screen = make();
  redraw(terminal, *screen);  // the glyph pages are built once, before timing
  g_calls.clear();
  long frames = 0;
  for (auto _ : state) {
    redraw(terminal, *screen);
    ++frames;
  }
  long calls = 0;
  for (const auto &[slot, n] : g_calls) calls += n;
  state.counters["engine_calls_per_frame"] = benchmark::Counter(static_cast<double>(calls) / frames);
}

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
  g_calls.clear();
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
