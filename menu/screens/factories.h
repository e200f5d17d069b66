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
// The saved games, to load one or to save the running game.
std::unique_ptr<ui::Menu> load();
std::unique_ptr<ui::Menu> save();
// The installed games, to switch to another.
std::unique_ptr<ui::Menu> change_game();

}  // namespace menu
