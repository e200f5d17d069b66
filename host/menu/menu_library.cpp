/*
 * Binds the menu library and forwards engine events to it. BindMenu finds GetMenuAPI and GetExtAPI
 * and resets the engine state the menu sees. It then hands over the tables and globals, requires
 * init and vid_init, and calls both. Only then is the menu stored in g_menu, so a failed bind
 * leaves the previous one in place. Most entries go through AtEntry, which syncs the globals' time
 * before the call and runs the command buffer after it. A frame step redraws the bound menu every
 * engine frame, and the compositor's frame is registered as a screen.
 */
#include "host/menu/menu_library.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/core/key_bindings.h"
#include "host/core/picture.h"
#include "host/menu/menu_engine.h"
#include "host/menu/server_lists.h"

namespace host {

namespace {

// Owns the bound menu; null until a bind succeeds.
std::unique_ptr<MenuLibrary> g_menu;

void Copy(char *to, size_t size, const char *text) { std::snprintf(to, size, "%s", text); }

// The engine's frame draws the menu while it is loaded; its compositor's frame is the
// screen when no renderer drew one.
bool RedrawStep() {
  // With no menu bound, nothing is drawn and the step answers false.
  if (!g_menu) return false;
  MenuRedraw();
  return true;
}

const Picture *MenuScreen() {
  const Picture &frame = MenuHost().compositor.Frame();
  // A zero-width frame offers no screen.
  return frame.width > 0 ? &frame : nullptr;
}

const FrameStepRegistrar kRedrawStep(kFrameMenu, RedrawStep);
const ScreenRegistrar kMenuScreen(1, MenuScreen);

}  // namespace

void MenuFreshEngine() {
  MenuHostState &host = MenuHost();
  host.in_game = 0;
  host.key_dest = KEY_GAME;
  host.globals.maxClients = 1;
  ui_gameinfo2_s &game = host.game;
  game.flags = 0;
  game.gamemode = 0;
  Copy(game.startmap, sizeof game.startmap, "valley01");
  Copy(game.trainmap, sizeof game.trainmap, "tutorial");
  Copy(game.demomap, sizeof game.demomap, "demo01");
  struct Default {
    const char *name;
    const char *value;
  };
  static const Default kDefaults[] = {
      {"developer", "0"},     {"cl_background", "0"}, {"host_allow_changegame", "1"},
      {"cmd_scripting", "0"}, {"skill", "1"},         {"deathmatch", "0"},
      {"teamplay", "0"},      {"coop", "0"},          {"maxplayers", "1"},
      {"pausable", "1"},
  };
  // The engine's own variables that the settings screens show and change, made where a
  // library has not registered them already.
  static const Default kSettings[] = {
      {"vid_mode", "0"},
      {"fullscreen", "0"},
      {"fps_max", "72"},
      {"gl_vsync", "0"},
      {"gamma", "2.5"},
      {"brightness", "0"},
      {"r_refdll", ""},
      {"r_refdll_loaded", "nullrender"},
      {"r_detailtextures", "0"},
      {"gl_vbo", "0"},
      {"r_ripple", "0"},
      {"gl_overbright", "1"},
      {"gl_texture_nearest", "0"},
      {"voice_modenable", "1"},
      {"voice_transmit_scale", "1"},
      {"voice_scale", "1"},
      {"volume", "0.7"},
      {"MP3Volume", "0.8"},
      {"suitvolume", "0.25"},
      {"snd_mute_losefocus", "1"},
      {"room_off", "0"},
      {"dsp_coeff_table", "0"},
      {"vibration_enable", "1"},
      {"vibration_length", "1"},
      {"cl_weaponlag", "0"},
      {"name", "Player"},
      {"cl_logofile", "lambda"},
      {"cl_logocolor", "orange"},
      {"model", "player"},
      {"topcolor", "30"},
      {"bottomcolor", "6"},
      {"cl_himodels", "1"},
      {"osk_enable", "0"},
      {"joy_side", "1"},
      {"joy_forward", "1"},
      {"joy_pitch", "100"},
      {"joy_yaw", "100"},
      {"joy_axis_binding", "sfpyrl"},
      {"crosshair", "1"},
      {"m_pitch", "0.022"},
      {"lookspring", "0"},
      {"lookstrafe", "0"},
      {"look_filter", "0"},
      {"sv_aim", "0"},
      {"m_rawinput", "1"},
      {"sensitivity", "3"},
      {"cl_allowdownload", "1"},
      {"cl_cmdrate", "30"},
      {"cl_updaterate", "60"},
      {"rate", "25000"},
  };
  // These values are forced on every fresh engine, overwriting what a previous run left.
  for (const Default &d : kDefaults) Engine().cvars.FullSet(d.name, d.value, 0);
  // Get with a default creates the variable only where it is missing, keeping a value a library
  // registered.
  for (const Default &d : kSettings) Engine().cvars.Get(d.name, d.value, 0, "");
  ServerVariableDefaults();
}

BindResult BindMenu(Library library) {
  auto menu = std::make_unique<MenuLibrary>();
  menu->library = std::move(library);
  // Both exports are looked up by name; if either is missing, binding fails with NoExport and the
  // library's path.
  auto get_menu_api = reinterpret_cast<GetMenuAPI_t>(menu->library.Symbol("GetMenuAPI"));
  auto get_ext_api = reinterpret_cast<GetExtAPI_t>(menu->library.Symbol("GetExtAPI"));
  if (get_menu_api == nullptr || get_ext_api == nullptr) {
    return BindResult::Failed(BindResult::Status::NoExport, menu->library.Path() + " lacks GetMenuAPI or GetExtAPI");
  }
  // The state is reset before the tables are handed over, so the menu reads the defaults from its
  // first call.
  MenuFreshEngine();
  MenuSyncTime();
  // The engine table is copied into the heap-allocated MenuLibrary, and the menu gets that copy's
  // address. Moving the unique_ptr into g_menu later does not move the object, so the address
  // stays valid.
  menu->engine = MenuEngineFuncs();
  BindResult result;
  // Note records each return value. A zero from either call is a refusal; for example, 1 and 0
  // give "GetMenuAPI = 1, GetExtAPI(1) = 0".
  const int menu_api = result.Note("GetMenuAPI", get_menu_api(&menu->funcs, &menu->engine, &MenuHost().globals));
  const int ext_api = result.Note("GetExtAPI(1)", get_ext_api(1, &menu->ext, &MenuExtendedFuncs()));
  if (menu_api == 0 || ext_api == 0) {
    result.status = BindResult::Status::Refused;
    result.error = "GetMenuAPI = " + std::to_string(menu_api) + ", GetExtAPI(1) = " + std::to_string(ext_api);
    return result;
  }
  // A menu may leave other entries empty, which callers check, but these two are called
  // unconditionally below.
  if (menu->funcs.init == nullptr || menu->funcs.vid_init == nullptr) {
    result.status = BindResult::Status::Refused;
    result.error = "the menu left init or vid_init empty";
    return result;
  }
  // init runs before vid_init. While either runs, g_menu still holds the previous menu or null, so
  // AtEntry calls do not reach the new one.
  menu->funcs.init();
  menu->funcs.vid_init();
  g_menu = std::move(menu);
  return result;
}

MenuLibrary *CurrentMenu() { return g_menu.get(); }

// The command buffer runs once each menu entry has returned, never inside one, so that an
// engine answer that calls the menu (touch_list) finds it free.
template <typename Entry>
void AtEntry(Entry &&entry) {
  // The command buffer runs even with no menu bound.
  MenuSyncTime();
  if (g_menu) entry(*g_menu);
  Engine().commands.ExecuteBuffer();
}

void MenuRedraw() {
  // Pending server answers are delivered to the menu before it draws.
  DeliverServerAnswers();
  AtEntry([](MenuLibrary &menu) {
    if (menu.funcs.redraw) menu.funcs.redraw(static_cast<float>(Engine().clock.Now()));
  });
}

void MenuKey(int key, bool down) {
  AtEntry([&](MenuLibrary &menu) {
    if (menu.funcs.key_event) menu.funcs.key_event(key, down ? 1 : 0);
  });
}

void MenuMouseMove(int x, int y) {
  AtEntry([&](MenuLibrary &menu) {
    if (menu.funcs.mouse_move) menu.funcs.mouse_move(x, y);
  });
}

void MenuSetActive(bool active) {
  AtEntry([&](MenuLibrary &menu) {
    if (menu.funcs.set_active_menu) menu.funcs.set_active_menu(active ? 1 : 0);
  });
}

void MenuVidInit() {
  AtEntry([](MenuLibrary &menu) {
    if (menu.funcs.vid_init) menu.funcs.vid_init();
  });
}

void MenuAddServerToList(netadr_s address, const char *info) {
  AtEntry([&](MenuLibrary &menu) {
    if (menu.funcs.add_server_to_list) menu.funcs.add_server_to_list(address, info);
  });
}

// Called by the query commands while the command buffer runs, which goes on after them.
void MenuResetPing() {
  MenuSyncTime();
  // reset_ping is optional and is skipped when the menu left it empty.
  if (g_menu && g_menu->ext.reset_ping) g_menu->ext.reset_ping();
}

// False with no menu or no is_visible entry.
bool MenuIsVisible() { return g_menu && g_menu->funcs.is_visible && g_menu->funcs.is_visible() != 0; }

int MenuKeyNumber(const std::string &name) {
  if (name.empty()) return -1;
  char *end = nullptr;
  // A name of digits alone is a key number within 0..255: "32" gives 32, "300" gives −1 and "-5"
  // gives −1. "12abc" is not all digits, so it goes to KeyNumber as a name.
  const long number = std::strtol(name.c_str(), &end, 10);
  if (*end == '\0') return number >= 0 && number <= 255 ? static_cast<int>(number) : -1;
  return KeyNumber(name);
}

}  // namespace host
