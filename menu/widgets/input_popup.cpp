#include "menu/widgets/input_popup.h"

#include "menu/engine/ui_engine.h"
#include "menu/term/kit/layout.h"
#include "menu/ui/strings.h"
#include "menu/ui/utils.h"

namespace menu::widgets {

namespace {

constexpr size_t kButtonField = 21;

void render_button(const std::string &label, const kit::Rect &half, bool focused, kit::Buffer &buffer) {
  const kit::Style style = focused ? kit::Style().set_fg(kit::Color::Black).set_bg(kit::Color::Yellow)
                                   : kit::Style().set_fg(kit::Color::White).set_bg(kit::Color::Black);
  kit::Line(label, style).render(half, buffer, kit::Alignment::Center);
}

}  // namespace

InputPopup::InputPopup(std::string_view title, Input field)
    : input(std::move(field)),
      cancel_label_(center_in(Strings::get("#Tavrun_Cancel"), kButtonField)),
      confirm_label_(center_in(Strings::get("Yes"), kButtonField)),
      title_(Strings::get(title)) {}

void InputPopup::render(const kit::Rect &area, kit::Buffer &buffer) {
  const kit::Rect rect = ui::utils::centered_rect_fixed(32, 4, area);
  const kit::Block block = ui::utils::popup_block(title_);
  const kit::Rect inner = block.inner(rect);
  ui::utils::clear_area(inner, buffer);
  block.render(rect, buffer);
  const auto rows = kit::Layout::vertical({kit::Constraint::length(1), kit::Constraint::length(1)}).split(inner);
  input.editing = true;
  input.style = kit::Style().set_fg(kit::Color::White).set_bg(kit::Color::DarkGray);
  input.render(rows[0], buffer);
  const auto halves =
      kit::Layout::horizontal({kit::Constraint::ratio(1, 2), kit::Constraint::ratio(1, 2)}).split(rows[1]);
  cancel_area_ = halves[0];
  confirm_area_ = halves[1];
  render_button(cancel_label_, cancel_area_, !confirm_focused_, buffer);
  render_button(confirm_label_, confirm_area_, confirm_focused_, buffer);
}

InputResult InputPopup::key_event(const ui::Screen &screen, const ui::KeyEvent &event) {
  using ui::Key;
  if (event.key.tag == Key::Tab) {
    confirm_focused_ = !confirm_focused_;
    UiEngine::get().play_sound("common/launch_select2.wav");
    return {};
  }
  if (event.key.is_mouse(0)) {
    if (cancel_area_.contains(screen.cursor_col, screen.cursor_row)) {
      confirm_focused_ = true;
      return InputResult{InputResult::Cancel, {}};
    }
    if (confirm_area_.contains(screen.cursor_col, screen.cursor_row)) {
      return InputResult{InputResult::Confirm, input.text()};
    }
    return {};
  }
  switch (input.key_event(event)) {
    case ConfirmResult::None: return {};
    case ConfirmResult::Cancel: return InputResult{InputResult::Cancel, {}};
    case ConfirmResult::Confirm:
      if (confirm_focused_) return InputResult{InputResult::Confirm, input.text()};
      return InputResult{InputResult::Cancel, {}};
  }
  return {};
}

}  // namespace menu::widgets
