// The screens the main menu pushes, each made by its factory.
#pragma once

#include <memory>

#include "menu/ui/menu.h"

namespace menu {

// The options screen, the hub of the settings screens.
std::unique_ptr<ui::Menu> config();
// The server browsers: Internet servers with favourites, and LAN servers.
std::unique_ptr<ui::Menu> internet();
std::unique_ptr<ui::Menu> lan();
// The developers' test screen.
std::unique_ptr<ui::Menu> test();

}  // namespace menu
