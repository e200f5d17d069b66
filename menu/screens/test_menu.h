// TestMenu: the developers' screen for trying the widgets and the redraw: a few test
// actions above a one-line field, and a count of the screen's redraws in its title.
#pragma once

#include <cstdint>

#include "menu/ui/menu.h"
#include "menu/widgets/input.h"
#include "menu/widgets/list.h"

namespace menu::screens {

class TestMenu : public ui::Menu {
 public:
  TestMenu();

  ui::Control menu_exec(size_t index);

  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override;
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  bool mouse_event(ui::Ui &ui) override;

  widgets::List list;
  widgets::Input input;
  uint64_t frames = 0;
  bool input_active = false;
};

}  // namespace menu::screens
