// Controls: the keyboard settings screen. The game's actions ("gfx/shell/kb_act.lst")
// with up to two keys bound to each, read from the engine's bindings; a key is bound by
// choosing an action and pressing it, Delete removes an action's keys, Shift+Delete every
// binding, and "Reset" restores the defaults of "gfx/shell/kb_def.lst".
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "menu/ui/menu.h"
#include "menu/widgets/list.h"
#include "menu/widgets/table.h"

namespace menu::screens {

class Controls : public ui::Menu {
 public:
  // A row: an action with the keys bound to it, or a blank row of text alone.
  struct Item {
    bool blank = false;
    std::string first_key;
    std::string second_key;
    std::string command;
    std::string description;  // the blank row's text
  };
  enum class Focus { Menu, Table, Capture };

  // Builds the screen and loads the actions.
  Controls();

  void load_keys();
  // The names shown for a command: the second key found first when there are two.
  std::pair<std::string, std::string> get_keys(std::string_view command) const;
  // Unbinds every key bound to exactly this command.
  void unbind_command(std::string_view command) const;
  ui::Control menu_exec(size_t index);

  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override;
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  bool mouse_event(ui::Ui &ui) override;

  widgets::List menu;
  widgets::MyTable<Item> table;
  Focus focus = Focus::Menu;
  size_t capture_row = 0;

 private:
  ui::Control table_key(ui::Ui &ui, const ui::KeyEvent &event);
  void capture(const ui::KeyEvent &event);
  void reset_defaults();
  // Binds a key name to a command, both quoted for the console; false when either holds
  // a control character.
  bool bind(std::string_view key, std::string_view command) const;
};

}  // namespace menu::screens
