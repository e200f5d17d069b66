// The loaded menu library, bound in the engine's order: GetMenuAPI, GetExtAPI(1, ...),
// init, vid_init. Redraws, keys, pointer moves and showing or hiding the menu are then
// driven from here, each with the globals' time and developer level brought up to date.
#pragma once

#include <string>

#include "engine/menu_exports.h"
#include "host/loader/bind_result.h"

namespace host {

struct MenuLibrary {
  Library library;
  MenuFunctions funcs{};
  MenuExtendedFunctions ext{};
  ui_enginefuncs_s engine{};  // the table handed over
};

// The state of a fresh engine: not in a game, developer 0, a game of both modes with
// difficulty levels, a valid demo map, a training map other than the start map, game
// changes allowed, and the engine's settings variables at their defaults.
void MenuFreshEngine();

// Binds the menu library; it stays loaded for the rest of the run. Answers "GetMenuAPI"
// and "GetExtAPI(1)".
BindResult BindMenu(Library library);
MenuLibrary *CurrentMenu();

// The menu's entries, each at the engine clock's time and followed by the command
// buffer, as an engine frame runs them. MenuRedraw is the menu's step of the frame.
void MenuRedraw();
void MenuKey(int key, bool down);
void MenuMouseMove(int x, int y);
void MenuSetActive(bool active);
// The screen size changed.
void MenuVidInit();
// A server's answer.
void MenuAddServerToList(netadr_s address, const char *info);
// A query starts; for the query commands, which run from the command buffer, so this one
// does not run it again.
void MenuResetPing();
bool MenuIsVisible();

// A key number 0 to 255, or the engine's name of one ("ENTER", "q", case ignored); -1
// when neither.
int MenuKeyNumber(const std::string &name);

}  // namespace host
