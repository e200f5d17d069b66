// InputPopup: a small titled popup that asks for one text: a field and two buttons,
// Cancel and Yes. Enter answers for the focused button, which starts on Yes; Tab and a
// press on Cancel move it.
#pragma once

#include <string>
#include <string_view>

#include "menu/ui/screen.h"
#include "menu/widgets/button_row.h"
#include "menu/widgets/input.h"

namespace menu::widgets {

struct InputResult {
  enum Kind { None, Cancel, Confirm };
  Kind kind = None;
  std::string text;  // Confirm: a copy of the entered text
};

class InputPopup {
 public:
  // The title is looked up now; so are the button labels.
  InputPopup(std::string_view title, Input input);

  void render(const kit::Rect &area, kit::Buffer &buffer);
  InputResult key_event(const ui::Screen &screen, const ui::KeyEvent &event);

  const kit::Rect &cancel_area() const { return buttons_.cancel_area; }
  const kit::Rect &confirm_area() const { return buttons_.confirm_area; }
  bool confirm_focused() const { return confirm_focused_; }
  // Points the focus at the button under the cell; false when the cell is on neither.
  bool focus_at(uint16_t column, uint16_t row);

  Input input;

 private:
  ButtonRow buttons_;
  std::string title_;
  bool confirm_focused_ = true;
};

}  // namespace menu::widgets
