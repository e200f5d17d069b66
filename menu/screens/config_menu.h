// ConfigMenu: the options screen, a short list of settings areas with hotkeys and a hint
// each, from which every settings screen is opened. "Touch buttons" is there for
// developers only, as the developer level was when the screen was opened.
#pragma once

#include "menu/ui/menu.h"
#include "menu/widgets/list.h"

namespace menu::screens {

class ConfigMenu : public ui::Menu {
 public:
  ConfigMenu();

  // Acts on a chosen item: its screen, or back.
  ui::Control menu_exec(size_t index);

  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override;
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  bool mouse_event(ui::Ui &ui) override;

  widgets::List list;
};

}  // namespace menu::screens
