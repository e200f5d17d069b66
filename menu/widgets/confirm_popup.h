// ConfirmPopup: the menu's yes-or-cancel question, a title, a one-line message and two
// buttons over the current screen. The pick starts on cancel and returns there after
// every decision.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "menu/term/kit/buffer.h"
#include "menu/ui/key.h"
#include "menu/ui/screen.h"
#include "menu/widgets/button_row.h"

namespace menu::widgets {

enum class ConfirmResult { None, Cancel, Confirm };

class ConfirmPopup {
 public:
  // The button labels are looked up now; the title when drawn; the message is shown as given.
  static ConfirmPopup with_title(std::string_view title, std::string_view message);

  void render(const kit::Rect &area, kit::Buffer &buffer);
  ConfirmResult key_event(const ui::Screen &screen, const ui::KeyEvent &event);

  // Points the pick at the button under the cell; false when the cell is on neither.
  bool focus_at(uint16_t column, uint16_t row);

  const kit::Rect &cancel_area() const { return buttons_.cancel_area; }
  const kit::Rect &confirm_area() const { return buttons_.confirm_area; }
  bool confirm_picked() const { return confirm_picked_; }
  uint16_t message_width() const { return message_width_; }

 private:
  ButtonRow buttons_;
  std::string title_;
  std::string message_;
  uint16_t message_width_ = 0;
  bool confirm_picked_ = false;
};

// The text centred in a field of the width, by characters; longer texts stay as they are.
std::string center_in(std::string_view text, size_t width);

}  // namespace menu::widgets
