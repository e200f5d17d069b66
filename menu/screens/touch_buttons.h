// TouchButtonsConfig: the engine's on-screen touch buttons by name. Becoming the top
// screen asks the engine ("touch_list"), which reports each button through the menu's
// add-touch-button entry; a button can be removed (after a question) and the default
// set restored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/ui/menu.h"
#include "menu/widgets/confirm_popup.h"
#include "menu/widgets/list.h"
#include "menu/widgets/list_popup.h"

namespace menu::screens {

namespace touch_buttons {

// One button as the engine reported it; the screen uses the name.
struct Button {
  std::string name, texture, command;
  uint8_t colour[4];
  int32_t flags;
};

}  // namespace touch_buttons

class TouchButtonsConfig : public ui::Menu {
 public:
  enum State : uint8_t { MenuList = 0, ButtonList = 1, RemoveQuestion = 2, ButtonPopup = 3 };

  TouchButtonsConfig();

  void active() override { load_list(); }
  void add_touch_button_to_list(const char *name, const char *texture, const char *command, const uint8_t colour[4],
                                int flags) override;
  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override;
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  bool mouse_event(ui::Ui &ui) override;

  widgets::List menu_list;
  widgets::List button_list;
  widgets::ListPopup button_popup;
  State state = MenuList;
  size_t chosen = 0;
  widgets::ConfirmPopup remove_question;
  std::vector<touch_buttons::Button> buttons;

 private:
  void load_list();
  ui::Control menu_exec(size_t index);
  ui::Control list_exec(size_t index);
  void remove_chosen();
};

}  // namespace menu::screens
