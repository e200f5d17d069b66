#include "bench/menu/counting_engine.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "host/core/engine.h"
#include "host/menu/menu_slots.h"
#include "menu/engine/ui_engine.h"
#include "menu/screens/main_menu.h"

namespace bench_menu {

namespace {

// Text of the keyboard actions file, rebuilt by every CountingEngine constructor. load_file hands
// out a pointer into it, so it must not change while a screen holds that file.
std::string g_actions;
ui_gameinfo2_s g_game{};
ui_kbutton_s g_button{};
// Picture handles start at 1 and rise by one per load; a handle is never reused.
int g_next_picture = 1;

HIMAGE pic_load(const char *, const uint8_t *, int, int) {
  count("pfnPIC_Load");
  return g_next_picture++;
}
void pic_free(const char *) { count("pfnPIC_Free"); }
// Every picture reports the same 136 x 151 size, whatever its handle.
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
// Only indices 0 to 4 have a mode; any other index, such as 5 or -1, gives nullptr.
const char *mode_string(int mode) {
  static const char *const kModes[] = {"640x480", "800x600", "1024x768", "1280x720", "1920x1080"};
  return mode >= 0 && mode < 5 ? kModes[mode] : nullptr;
}
// Every key name gets the same shared button object.
ui_kbutton_s *key_state(const char *) { return &g_button; }

// The actions file of the keyboard screen; every other file is missing.
byte *load_file(const char *path, int *length) {
  count("COM_LoadFile");
  // Only this path succeeds; on any other path the length is left untouched.
  if (std::strcmp(path, "gfx/shell/kb_act.lst") != 0) return nullptr;
  *length = static_cast<int>(g_actions.size());
  return reinterpret_cast<byte *>(g_actions.data());
}
// Only counts; the loaded buffer belongs to g_actions and is not released.
void free_file(void *) { count("COM_FreeFile"); }

// Action n is bound to key 'a' + n % 26 (the first 26 actions), the rest are unbound.
const char *key_binding(int key) {
  count("pfnKeyGetBinding");
  // One string per key keeps the returned pointer valid after the call; key 'c' gives "+action2".
  static std::string bound[256];
  if (key < 'a' || key > 'z') return nullptr;
  bound[key] = "+action" + std::to_string(key - 'a');
  return bound[key].c_str();
}
const char *key_name(int key) {
  count("pfnKeynumToString");
  static char names[256][2];
  // key & 255 keeps the index inside the table. The second byte stays zero from static
  // initialisation, so each name is a one-character string, and key 0 gives an empty one.
  names[key & 255][0] = static_cast<char>(key & 255);
  return names[key & 255];
}

ui_gameinfo2_s *game_info(int) { return &g_game; }
int renderers(unsigned index, char *short_name, size_t short_size, char *long_name, size_t long_size) {
  static const char *const kShort[] = {"nullrender", "glrender"};
  static const char *const kLong[] = {"No drawing", "OpenGL"};
  // Only indices 0 and 1 exist. Null buffers are skipped, and snprintf cuts each name to the size
  // given.
  if (index >= 2) return 0;
  if (short_name) std::snprintf(short_name, short_size, "%s", kShort[index]);
  if (long_name) std::snprintf(long_name, long_size, "%s", kLong[index]);
  return 1;
}

double double_time() { return 100.0; }

// Addresses compare by their bytes; the text is the first four of them dotted, and the port.
int compare_adr(netadr_s *a, netadr_s *b) {
  // A plain increment rather than a map lookup, since this runs for each row an answer is checked
  // against. It compares the whole struct byte by byte and returns 1 only on an exact match.
  ++compare_calls();
  return std::memcmp(a, b, sizeof(netadr_s)) == 0 ? 1 : 0;
}
const char *adr_to_string(netadr_s *address) {
  count("AdrToString");
  // A shared static buffer, overwritten by the next call.
  static char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", address->ip[0], address->ip[1], address->ip[2], address->ip[3],
                static_cast<unsigned>(address->port));
  return text;
}
int string_to_adr(char *, netadr_s *) {
  // Counts the call and always fails, leaving the address untouched.
  count("StringToAdr");
  return 0;
}

}  // namespace

long &compare_calls() {
  static long calls = 0;
  return calls;
}

void clear_calls() {
  calls().clear();
  compare_calls() = 0;
}

std::map<std::string, long> &calls() {
  static std::map<std::string, long> calls;
  return calls;
}

long total_calls() {
  long total = compare_calls();
  for (const auto &[slot, n] : calls()) total += n;
  return total;
}

// operator[] starts an unseen slot at 0, so its first call records 1.
void count(const char *slot) { ++calls()[slot]; }

CountingEngine::CountingEngine() {
  // Every slot the stand-in's stub, which only counts the call (host/core/call_log.h);
  // the answers of the screens on top.
  host::Engine().calls.SetRecording(false);
  // The stubbed tables must come first: any slot assigned before them would be overwritten, and
  // any slot not assigned below stays a counting stub.
  funcs = host::UiEngineSlots::Stubbed();
  ext = host::UiExtendedSlots::Stubbed();
  net = host::NetApiSlots::Stubbed();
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
  ext.pfnDoubleTime = double_time;
  net.CompareAdr = compare_adr;
  net.AdrToString = adr_to_string;
  net.StringToAdr = string_to_adr;
  // The extended table points into this object's net table, so the engine must outlive its
  // binding.
  ext.pNetAPI = &net;
  std::snprintf(g_game.gamefolder, sizeof g_game.gamefolder, "valley");
  std::snprintf(g_game.title, sizeof g_game.title, "Valley");
  std::snprintf(g_game.trainmap, sizeof g_game.trainmap, "tutorial");
  globals.scrWidth = 1920;
  globals.scrHeight = 1080;
  globals.maxClients = 1;
  // Cleared first so a second engine does not append a second copy. The file has 100 lines of the
  // form "+actionN" "Action number N".
  g_actions.clear();
  for (int n = 0; n < 100; ++n) {
    g_actions += "\"+action" + std::to_string(n) + "\" \"Action number " + std::to_string(n) + "\"\n";
  }
  // Bound last, so the menu gets the complete tables.
  bind();
}

void CountingEngine::bind() {
  menu::UiEngine::get().bind(funcs, &globals);
  menu::UiEngine::get().bind_ext(ext);
}

void redraw(menu::term::QorvTerminal &terminal, menu::ui::Menu &screen) {
  terminal.backend().draw_background();
  terminal.draw([&](const menu::kit::Rect &area, menu::kit::Buffer &buffer, const menu::ui::Screen &s) {
    screen.draw(area, buffer, s);
  });
}

double main_menu_redraw_ns() {
  // Measured on the first call only; later calls return the cached figure.
  static const double floor = [] {
    // Constructing this engine rebinds the UiEngine singleton to its tables, replacing whatever a
    // benchmark had bound.
    const CountingEngine engine;
    menu::term::QorvTerminal terminal;
    terminal.resize(1920, 1080);
    menu::screens::MainMenu screen;
    redraw(terminal, screen);  // the glyph pages are built once, before timing
    // The best of a few rounds of frames: the floor is what the redraw costs undisturbed.
    constexpr int kFrames = 200;
    double best = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 5; ++round) {
      const auto start = std::chrono::steady_clock::now();
      for (int frame = 0; frame < kFrames; ++frame) redraw(terminal, screen);
      const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
      // Each round's total time divided by 200 frames; the smallest of the five rounds is kept.
      best = std::min(best, spent.count() / kFrames);
    }
    return best;
  }();
  return floor;
}

}  // namespace bench_menu
