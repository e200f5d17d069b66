// The loaded menu library, bound in the engine's order: GetMenuAPI, GetExtAPI(1, ...),
// init, vid_init. Redraws, keys, pointer moves and showing or hiding the menu are then
// driven from here, each with the globals' time and developer level brought up to date.
#pragma once

#include <string>

#include "engine/menu_exports.h"
#include "host/loader/library.h"

namespace host {

struct MenuLibrary {
  Library library;
  MenuFunctions funcs{};
  MenuExtendedFunctions ext{};
  ui_enginefuncs_s engine{};  // the table handed over
};

struct MenuBindResult {
  enum class Status { Bound, NotFound, NoExport, Refused };
  Status status = Status::Bound;
  std::string error;
  int menu_api = 0;  // GetMenuAPI's answer
  int ext_api = 0;   // GetExtAPI(1, ...)'s answer
};

// The state of a fresh engine: not in a game, developer 0, a game of both modes with
// difficulty levels, a valid demo map, a training map other than the start map, and
// game changes allowed.
void MenuFreshEngine();

// The engine table the menu gets: the stand-in's menu table, with map checks served.
ui_enginefuncs_s MenuLibraryEngineFuncs();

// Loads "menu.so" and binds it; it stays loaded for the rest of the run.
MenuBindResult BindMenu();
MenuLibrary *CurrentMenu();

// One engine frame of the menu, at the engine clock's time.
void MenuRedraw();
void MenuKey(int key, bool down);
void MenuMouseMove(int x, int y);
void MenuSetActive(bool active);
bool MenuIsVisible();

// A key number 0 to 255, or the engine's name of one ("ENTER", "q"); -1 when neither.
int MenuKeyNumber(const std::string &name);

}  // namespace host
