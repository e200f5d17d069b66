/*
 * Lays out the text popup in a fixed 32-by-4 box, with one row for the Input, always drawn in edit
 * mode, and one for the ButtonRow. Tab flips the focused button, and mouse button 0 answers for
 * the button under the pointer. Other keys go to the Input; its Enter becomes Confirm with the
 * text only while Yes is focused.
 */
#include "menu/widgets/input_popup.h"

#include "menu/engine/ui_engine.h"
#include "menu/term/kit/layout.h"
#include "menu/ui/strings.h"
#include "menu/ui/utils.h"

namespace menu::widgets {

InputPopup::InputPopup(std::string_view title, Input field)
    : input(std::move(field)), buttons_(ButtonRow::make()), title_(Strings::get(title)) {}

void InputPopup::render(const kit::Rect &area, kit::Buffer &buffer) {
  const kit::Rect rect = ui::utils::centered_rect_fixed(32, 4, area);
  const kit::Block block = ui::utils::popup_block(title_);
  const kit::Rect inner = block.inner(rect);
  ui::utils::clear_area(inner, buffer);
  block.render(rect, buffer);
  const auto rows = kit::Layout::vertical({kit::Constraint::length(1), kit::Constraint::length(1)}).split(inner);
  // Set again on every draw so the field always shows its cursor.
  input.editing = true;
  input.style = kit::Style().set_fg(kit::Color::White).set_bg(kit::Color::DarkGray);
  input.render(rows[0], buffer);
  buttons_.render(rows[1], buffer, confirm_focused_);
}

bool InputPopup::focus_at(uint16_t column, uint16_t row) {
  const std::optional<bool> confirm = buttons_.confirm_at(column, row);
  if (confirm) confirm_focused_ = *confirm;
  return confirm.has_value();
}

InputResult InputPopup::key_event(const ui::Screen &screen, const ui::KeyEvent &event) {
  using ui::Key;
  if (event.key.tag == Key::Tab) {
    confirm_focused_ = !confirm_focused_;
    UiEngine::get().play_sound("common/launch_select2.wav");
    return {};
  }
  // A click off both buttons is swallowed rather than passed to the field.
  if (event.key.is_mouse(0)) {
    if (buttons_.cancel_area.contains(screen.cursor_col, screen.cursor_row)) {
      confirm_focused_ = true;
      return InputResult{InputResult::Cancel, {}};
    }
    if (buttons_.confirm_area.contains(screen.cursor_col, screen.cursor_row)) {
      return InputResult{InputResult::Confirm, input.text()};
    }
    return {};
  }
  switch (input.key_event(event)) {
    case ConfirmResult::None: return {};
    case ConfirmResult::Cancel: return InputResult{InputResult::Cancel, {}};
    case ConfirmResult::Confirm:
      // Enter while Cancel is focused answers Cancel, the same as a click on Cancel.
      if (confirm_focused_) return InputResult{InputResult::Confirm, input.text()};
      return InputResult{InputResult::Cancel, {}};
  }
  return {};
}

}  // namespace menu::widgets
