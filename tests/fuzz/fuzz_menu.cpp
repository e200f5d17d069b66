// The menu library linked into a fuzz target, bound by the stand-in engine's binding.
#include "tests/fuzz/fuzz_support.h"
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/menu/menu_engine.h"
#include "host/menu/menu_library.h"
#include "menu/export.h"

namespace fuzz {

void BindMenu() {
  static const bool bound = [] {
    GameFolder();
    host::MenuSetScreen(640, 360);
    const host::BindResult result =
        host::BindMenu(host::Library::Linked("menu", {{"GetMenuAPI", reinterpret_cast<void *>(&GetMenuAPI)},
                                                      {"GetExtAPI", reinterpret_cast<void *>(&GetExtAPI)}}));
    if (!result.Bound()) Fail("the menu did not bind: " + result.error);
    return true;
  }();
  (void)bound;
}

}  // namespace fuzz
