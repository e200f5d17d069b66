// The fixed rows of a settings list: BackButton (every list's first row), Label (a text
// that keys do not change) and Button (a label whose callback answers a Control).
#pragma once

#include <string>
#include <utility>

#include "menu/widgets/config_item.h"

namespace menu::widgets {

class BackButton : public ConfigItem {
 public:
  std::optional<std::string> get_hint() const override;
  void item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen,
                          const kit::Style &style) override;
  ConfigAction item_key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
};

class Label : public ConfigItem {
 public:
  explicit Label(std::string text) : text(std::move(text)) {}
  void item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen,
                          const kit::Style &style) override;
  ConfigAction item_key_event(ui::Ui &, const ui::KeyEvent &) override {
    return ConfigAction::of(ConfigAction::Handled);
  }

  std::string text;
};

template <typename Callback>
class Button : public ConfigItem {
 public:
  Button(std::string label, Callback callback) : label(std::move(label)), callback(std::move(callback)) {}
  void item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &,
                          const kit::Style &style) override {
    buffer.set_stringn(area.x, area.y, label, area.width, style);
  }
  ConfigAction item_key_event(ui::Ui &, const ui::KeyEvent &event) override {
    if (!is_activation(event.key)) return ConfigAction::of(ConfigAction::Handled);
    return ConfigAction::pass(callback());
  }

  std::string label;
  Callback callback;
};

}  // namespace menu::widgets
