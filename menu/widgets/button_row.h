// The two buttons of a popup, Cancel and Yes, side by side in one row. Each label is looked
// up once and centred in a field of 21 columns; the focused button is black on yellow,
// the other white on black.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "menu/term/kit/buffer.h"

namespace menu::widgets {

struct ButtonRow {
  // Looks the labels up now.
  static ButtonRow make();

  // Splits the row into two halves, draws a button in each and keeps them as the areas.
  void render(const kit::Rect &row, kit::Buffer &buffer, bool confirm_focused);
  // Whether the cell lies on the confirm button (true) or the cancel button (false); none
  // on neither.
  std::optional<bool> confirm_at(uint16_t column, uint16_t row) const;

  std::string cancel_label;
  kit::Rect cancel_area;  // at the last draw
  std::string confirm_label;
  kit::Rect confirm_area;
};

}  // namespace menu::widgets
