/*
 * Draws and drives the yes-or-cancel popup. with_title stores the title, the message and the
 * message's display width. render sizes a four-row box from that width and fills it with the
 * message and a ButtonRow. key_event and focus_at move the pick, or turn a key or a click into a
 * ConfirmResult. Mouse hits are tested against the cancel and confirm areas held by the button
 * row.
 */
#include "menu/widgets/confirm_popup.h"

#include <algorithm>

#include "menu/engine/ui_engine.h"
#include "menu/term/kit/paragraph.h"
#include "menu/term/kit/unicode.h"
#include "menu/ui/strings.h"
#include "menu/ui/utils.h"

namespace menu::widgets {

// Spare width is split with the odd column on the right: a 3-character text in a field of 8 gets 2
// spaces before and 3 after. Width is counted in characters, not display cells.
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
  popup.buttons_ = ButtonRow::make();
  popup.title_ = std::string(title);
  popup.message_ = std::string(message);
  // Clamped to 65535 so the width fits a uint16_t; render adds the border on top of it.
  popup.message_width_ = static_cast<uint16_t>(std::min<size_t>(kit::str_width(message), 65535));
  return popup;
}

void ConfirmPopup::render(const kit::Rect &area, kit::Buffer &buffer) {
  // Adds two columns for the left and right border. The min keeps the sum from wrapping: a message
  // 65534 wide gives 65535.
  const uint16_t width = static_cast<uint16_t>(std::min<uint32_t>(message_width_ + 2u, 65535u));
  const kit::Rect rect = ui::utils::centered_rect_fixed(width, 4, area);
  const kit::Block block = ui::utils::popup_block(title_);
  const kit::Rect inner = block.inner(rect);
  ui::utils::clear_area(inner, buffer);
  block.render(rect, buffer);

  // Two rows of message over one row of buttons. A popup four rows high has two rows
  // inside; then the message gives up a row so that the buttons stay on screen.
  const uint16_t message_rows = static_cast<uint16_t>(std::min<int>(2, std::max<int>(inner.height - 1, 0)));
  // The button row sits right below the message rows and gets a row only if one is left. With an
  // inner height of 2, the message takes row 0 and the buttons row 1; with a height of 0 both rows
  // are empty.
  const kit::Rect rows[2] = {kit::Rect{inner.x, inner.y, inner.width, message_rows},
                             kit::Rect{inner.x, static_cast<uint16_t>(inner.y + message_rows), inner.width,
                                       static_cast<uint16_t>(inner.height > message_rows ? 1 : 0)}};
  kit::Paragraph(kit::Text(message_))
      .wrap(true)
      .alignment(kit::Alignment::Left)
      .style(kit::Style().set_fg(kit::Color::Red).set_bg(kit::Color::Gray))
      .render(rows[0], buffer);
  buttons_.render(rows[1], buffer, confirm_picked_);
}

bool ConfirmPopup::focus_at(uint16_t column, uint16_t row) {
  const std::optional<bool> confirm = buttons_.confirm_at(column, row);
  if (confirm) confirm_picked_ = *confirm;
  return confirm.has_value();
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
  // Left or 'h' picks cancel, Right or 'l' picks confirm, and Tab flips the pick. Each plays the
  // move sound and decides nothing.
  if (key.tag == Key::Left || key.is_char('h')) return pick(false);
  if (key.tag == Key::Right || key.is_char('l')) return pick(true);
  if (key.tag == Key::Tab) return pick(!confirm_picked_);
  // Enter answers for the current pick, while 'y' and 'n' answer whatever is picked.
  if (key.tag == Key::Enter) return decide(confirm_picked_ ? ConfirmResult::Confirm : ConfirmResult::Cancel);
  if (key.is_char('y')) return decide(ConfirmResult::Confirm);
  if (key.is_char('n')) return decide(ConfirmResult::Cancel);
  // Mouse button 0 decides only when the pointer is on one of the buttons; a click anywhere else
  // returns None.
  if (key.is_mouse(0)) {
    if (buttons_.cancel_area.contains(screen.cursor_col, screen.cursor_row)) return decide(ConfirmResult::Cancel);
    if (buttons_.confirm_area.contains(screen.cursor_col, screen.cursor_row)) return decide(ConfirmResult::Confirm);
  }
  return ConfirmResult::None;
}

}  // namespace menu::widgets
