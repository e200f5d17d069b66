// The menu's binding: the two functions it exports. They fill the tables of
// engine/menu_exports.h; everything the engine can call in the menu is listed there.
#pragma once

#include "engine/menu_exports.h"

#define QORV_MENU_EXPORT __attribute__((visibility("default")))

extern "C" {

// Copies the engine table, keeps the globals, forgets any extended table, fills out.
// 0 and nothing changed when any pointer is null.
QORV_MENU_EXPORT int GetMenuAPI(MenuFunctions *out, const ui_enginefuncs_s *engine, ui_globalvars_s *globals);
// Version 1 only; 0 for another version (logged) or a null pointer.
QORV_MENU_EXPORT int GetExtAPI(int version, MenuExtendedFunctions *out, const ui_extendedfuncs_s *ext);

}  // extern "C"
