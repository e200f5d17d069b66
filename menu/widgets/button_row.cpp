/*
 * Draws the Cancel and Yes buttons of a popup side by side and maps a clicked cell back to one of
 * them. make looks both labels up once and pads them to a shared width. confirm_at tests the areas
 * stored by the last render, so render has to run before clicks are looked up.
 */
#include "menu/widgets/button_row.h"

#include "menu/engine/utf8.h"
#include "menu/term/kit/layout.h"
#include "menu/term/kit/text.h"
#include "menu/ui/strings.h"
#include "menu/ui/utils.h"
#include "menu/widgets/confirm_popup.h"

namespace menu::widgets {

namespace {

// Width of the field that make centres each label in, so both buttons show text of the same width.
constexpr size_t kButtonField = 21;

// A button label in its half of the row, centred; a label wider than the half loses
// as much on the left as on the right.
void render_button(const std::string &label, const kit::Rect &half, bool focused, kit::Buffer &buffer) {
  if (half.empty()) return;
  const kit::Style style = focused ? kit::Style().set_fg(kit::Color::Black).set_bg(kit::Color::Yellow)
                                   : kit::Style().set_fg(kit::Color::White).set_bg(kit::Color::Black);
  std::string_view shown = label;
  const size_t count = ui::utils::char_count(label);
  // Example: a 30-character label in a 20-column half gives skip 5, which drops 5 code points on
  // the left so that the centred line keeps the middle.
  if (count > half.width) {
    size_t skip = (count - half.width) / 2;
    size_t pos = 0;
    while (skip-- > 0 && pos < shown.size()) utf8_next(shown, pos);
    shown.remove_prefix(pos);
  }
  kit::Line(std::string(shown), style).render(half, buffer, kit::Alignment::Center);
}

}  // namespace

ButtonRow ButtonRow::make() {
  ButtonRow row;
  row.cancel_label = center_in(Strings::get("#Tavrun_Cancel"), kButtonField);
  row.confirm_label = center_in(Strings::get("Yes"), kButtonField);
  return row;
}

void ButtonRow::render(const kit::Rect &row, kit::Buffer &buffer, bool confirm_focused) {
  const auto halves = kit::Layout::horizontal({kit::Constraint::ratio(1, 2), kit::Constraint::ratio(1, 2)}).split(row);
  cancel_area = halves[0];
  confirm_area = halves[1];
  // Exactly one button is focused: Cancel unless confirm_focused is set.
  render_button(cancel_label, cancel_area, !confirm_focused, buffer);
  render_button(confirm_label, confirm_area, confirm_focused, buffer);
}

std::optional<bool> ButtonRow::confirm_at(uint16_t column, uint16_t row) const {
  if (cancel_area.contains(column, row)) return false;
  if (confirm_area.contains(column, row)) return true;
  return std::nullopt;
}

}  // namespace menu::widgets
