// The stand-in engine's menu tables: the 83-slot engine table, the 14-slot extended
// table with its net_api, and the globals record, over the engine services of
// host/core/services.h, a picture store, the engine's key-binding table, button records,
// the clipboard, map checks and the software compositor. Drawing, commands and sounds are
// recorded.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/menu_api.h"
#include "host/menu/compositor.h"
#include "host/menu/pictures.h"

namespace host {

struct MenuHostState {
  MenuHostState();

  MenuPictures pictures;
  Compositor compositor{pictures};
  ui_globalvars_s globals{};
  ui_gameinfo2_s game{};
  cl_entity_s player_model{};
  // The stand-in's own button records, asked while no client library is loaded: in_mlook,
  // which its own +mlook and -mlook hold and release.
  std::map<std::string, ui_kbutton_s> buttons;
  // What pfnGetClipboardData answers; none is a null answer.
  std::optional<std::string> clipboard;

  std::vector<std::string> draws;     // "pfnFillRGBA 0 0 10 10 255 0 0 255", ...
  std::vector<std::string> commands;  // "now quit", "queued connect ..."
  std::vector<std::string> sounds;
  int key_dest = KEY_GAME;
  int in_game = 0;
  bool record_draws = true;
};

MenuHostState &MenuHost();

const ui_enginefuncs_s &MenuEngineFuncs();
const ui_extendedfuncs_s &MenuExtendedFuncs();

// New screen size: the globals and the compositor's frame.
void MenuSetScreen(int width, int height);
// The globals' time follows the engine clock.
void MenuSyncTime();

// The record pfnKeyGetState answers for a button: the client's through its find-key entry
// while the client library is loaded, else the stand-in's own; null for a button nobody has.
ui_kbutton_s *MenuButtonState(const char *name);

}  // namespace host
