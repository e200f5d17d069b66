// A settings screen that is one settings list: drawn in a box of at most 80 by 30 cells
// centred on the screen, with the list's own keys and pointer handling.
#pragma once

#include <string>

#include "menu/ui/menu.h"
#include "menu/ui/utils.h"
#include "menu/widgets/config_list.h"

namespace menu::screens {

class SettingsScreen : public ui::Menu {
 public:
  explicit SettingsScreen(std::string title) : list(widgets::ConfigList::with_back(std::move(title))) {}

  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override {
    list.draw(ui::utils::centered_rect(80, 30, area), buffer, screen);
  }
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event) override { return list.key_event(ui, event); }
  bool mouse_event(ui::Ui &ui) override { return list.mouse_event(ui); }

  widgets::ConfigList list;
};

}  // namespace menu::screens
