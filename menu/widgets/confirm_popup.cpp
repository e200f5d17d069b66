#include "menu/widgets/confirm_popup.h"

#include <algorithm>

#include "menu/engine/ui_engine.h"
#include "menu/engine/utf8.h"
#include "menu/term/kit/layout.h"
#include "menu/term/kit/paragraph.h"
#include "menu/term/kit/unicode.h"
#include "menu/ui/strings.h"
#include "menu/ui/utils.h"

namespace menu::widgets {

namespace {

constexpr size_t kButtonField = 21;

// A button label in its half of the row, centred; a label wider than the half loses
// as much on the left as on the right.
void render_button(const std::string &label, const kit::Rect &half, bool picked, kit::Buffer &buffer) {
  if (half.empty()) return;
  const kit::Style style = picked ? kit::Style().set_fg(kit::Color::Black).set_bg(kit::Color::Yellow)
                                  : kit::Style().set_fg(kit::Color::White).set_bg(kit::Color::Black);
  std::string_view shown = label;
  const size_t count = ui::utils::char_count(label);
  if (count > half.width) {
    size_t skip = (count - half.width) / 2;
    size_t pos = 0;
    while (skip-- > 0 && pos < shown.size()) utf8_next(shown, pos);
    shown.remove_prefix(pos);
  }
  kit::Line line(std::string(shown), style);
  line.render(half, buffer, kit::Alignment::Center);
}

}  // namespace

std::string center_in(std::string_view text, size_t width) {
  const size_t count = ui::utils::char_count(text);
  if (count >= width) return std::string(text);
  const size_t left = (width - count) / 2;
  std::string out(left, ' ');
  out.append(text);
  out.append(width - count - left, ' ');
  return out;
}

ConfirmPopup ConfirmPopup::with_title(std::string_view title, std::string_view message) {
  ConfirmPopup popup;
  popup.cancel_label_ = center_in(Strings::get("#Tavrun_Cancel"), kButtonField);
  popup.confirm_label_ = center_in(Strings::get("Yes"), kButtonField);
  popup.title_ = std::string(title);
  popup.message_ = std::string(message);
  popup.message_width_ = static_cast<uint16_t>(std::min<size_t>(kit::str_width(message), 65535));
  return popup;
}

void ConfirmPopup::render(const kit::Rect &area, kit::Buffer &buffer) {
  const uint16_t width = static_cast<uint16_t>(std::min<uint32_t>(message_width_ + 2u, 65535u));
  const kit::Rect rect = ui::utils::centered_rect_fixed(width, 4, area);
  const kit::Block block = ui::utils::popup_block(title_);
  const kit::Rect inner = block.inner(rect);
  ui::utils::clear_area(inner, buffer);
  block.render(rect, buffer);

  // Two rows of message over one row of buttons. A popup four rows high has two rows
  // inside; then the message gives up a row so that the buttons stay on screen.
  const uint16_t message_rows = static_cast<uint16_t>(std::min<int>(2, std::max<int>(inner.height - 1, 0)));
  const kit::Rect rows[2] = {kit::Rect{inner.x, inner.y, inner.width, message_rows},
                             kit::Rect{inner.x, static_cast<uint16_t>(inner.y + message_rows), inner.width,
                                       static_cast<uint16_t>(inner.height > message_rows ? 1 : 0)}};
  kit::Paragraph(kit::Text(message_))
      .wrap(true)
      .alignment(kit::Alignment::Left)
      .style(kit::Style().set_fg(kit::Color::Red).set_bg(kit::Color::Gray))
      .render(rows[0], buffer);
  const auto halves =
      kit::Layout::horizontal({kit::Constraint::ratio(1, 2), kit::Constraint::ratio(1, 2)}).split(rows[1]);
  cancel_area_ = halves[0];
  confirm_area_ = halves[1];
  render_button(cancel_label_, cancel_area_, !confirm_picked_, buffer);
  render_button(confirm_label_, confirm_area_, confirm_picked_, buffer);
}

bool ConfirmPopup::focus_at(uint16_t column, uint16_t row) {
  if (cancel_area_.contains(column, row)) {
    confirm_picked_ = false;
    return true;
  }
  if (confirm_area_.contains(column, row)) {
    confirm_picked_ = true;
    return true;
  }
  return false;
}

ConfirmResult ConfirmPopup::key_event(const ui::Screen &screen, const ui::KeyEvent &event) {
  using ui::Key;
  const Key &key = event.key;
  auto pick = [&](bool confirm) {
    confirm_picked_ = confirm;
    UiEngine::get().play_sound("common/launch_select2.wav");
    return ConfirmResult::None;
  };
  auto decide = [&](ConfirmResult result) {
    confirm_picked_ = false;
    return result;
  };
  if (key.tag == Key::Left || key.is_char('h')) return pick(false);
  if (key.tag == Key::Right || key.is_char('l')) return pick(true);
  if (key.tag == Key::Tab) return pick(!confirm_picked_);
  if (key.tag == Key::Enter) return decide(confirm_picked_ ? ConfirmResult::Confirm : ConfirmResult::Cancel);
  if (key.is_char('y')) return decide(ConfirmResult::Confirm);
  if (key.is_char('n')) return decide(ConfirmResult::Cancel);
  if (key.is_mouse(0)) {
    if (cancel_area_.contains(screen.cursor_col, screen.cursor_row)) return decide(ConfirmResult::Cancel);
    if (confirm_area_.contains(screen.cursor_col, screen.cursor_row)) return decide(ConfirmResult::Confirm);
  }
  return ConfirmResult::None;
}

}  // namespace menu::widgets
