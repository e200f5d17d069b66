/*
 * Draws the fixed rows and answers their keys. The back row turns activation into Control::Back,
 * which is passed up to the screen stack, and the label ignores every key.
 */
#include "menu/widgets/config_items.h"

#include "menu/ui/strings.h"

namespace menu::widgets {

std::optional<std::string> BackButton::get_hint() const {
  return std::string(Strings::get("Return to previous menu."));
}

void BackButton::item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &,
                                    const kit::Style &style) {
  // The localised text is cut at the width of the area.
  buffer.set_stringn(area.x, area.y, Strings::get("Back"), area.width, style);
}

ConfigAction BackButton::item_key_event(ui::Ui &, const ui::KeyEvent &event) {
  // Any activation key or click leaves the list; every other key is swallowed.
  if (is_activation(event.key)) return ConfigAction::pass(ui::Control::Back);
  return ConfigAction::of(ConfigAction::Handled);
}

void Label::item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &,
                               const kit::Style &style) {
  buffer.set_stringn(area.x, area.y, text, area.width, style);
}

}  // namespace menu::widgets
