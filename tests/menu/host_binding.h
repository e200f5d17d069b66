// The menu framework bound to the stand-in engine's menu tables (host/menu), as the menu
// library binds itself, on a fresh engine: what the framework asked of the engine is
// then read from the stand-in engine's records.
#pragma once

#include <string>
#include <vector>

#include "engine/menu_api.h"

namespace menu_test {

class HostBinding {
 public:
  // Clears the engine's records, sets the screen size and binds the framework.
  explicit HostBinding(int screen_width = 1920, int screen_height = 1080);
  // Unbinds the framework.
  ~HostBinding();
  HostBinding(const HostBinding &) = delete;
  HostBinding &operator=(const HostBinding &) = delete;

  // Binds the framework again to a copy of the engine table with some slots replaced
  // (a test that looks at what one slot was given, or provokes a fault).
  static void Rebind(const ui_enginefuncs_s &funcs);

  // Calls of the engine slot of that name since the binding or the last Clear.
  static size_t count(const std::string &slot);
  // The numbers of each draw record of one slot, in order: "pfnFillRGBA 0 0 8 8 1 2 3 4"
  // gives {0, 0, 8, 8, 1, 2, 3, 4}; a rectangle "(l r t b)" adds its four numbers.
  static std::vector<std::vector<int>> draws(const std::string &slot);
  // Forgets the calls and the draw record.
  static void Clear();
};

}  // namespace menu_test
