// ConfigList: a settings screen's list. Each item takes one row, a label column and a
// value column; the focused item's hint sits at the bottom. The list owns the focus, the
// grab (the item that gets every key while it is edited) and the scrolling, and turns the
// items' answers into sounds, grab changes and Controls for the screen stack.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/widgets/config_entry.h"
#include "menu/widgets/config_item.h"
#include "menu/widgets/config_items.h"
#include "menu/widgets/list.h"

namespace menu::widgets {

class ConfigList {
 public:
  // A list of one item, a BackButton, selected; the title is looked up when drawn.
  static ConfigList with_back(std::string title);

  Label &label(std::string text);
  // A check box over a console variable: on when its number is not 0.
  CheckBoxEntry &checkbox(std::string_view label, const char *cvar);
  // A slider from 0.0 to 1.0 in steps of 0.01 over a float console variable.
  SliderEntry &slider(std::string_view label, const char *cvar);
  // Appends any other item; returns it.
  template <typename Item>
  Item &push(std::unique_ptr<Item> item) {
    Item &added = *item;
    items.push_back(std::move(item));
    return added;
  }

  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen);
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event);
  bool mouse_event(ui::Ui &ui);

  std::optional<size_t> grabbed;
  ListState state;
  std::vector<std::unique_ptr<ConfigItem>> items;
  std::string title;
  kit::Rect area;  // the item rows at the last draw

 private:
  // The row under a cell of the stored area, counted from the offset.
  std::optional<size_t> item_at(uint16_t column, uint16_t row) const;
  // What an ungrabbed item answered.
  ui::Control answer(size_t index, ConfigAction action);
};

}  // namespace menu::widgets
