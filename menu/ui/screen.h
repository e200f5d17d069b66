// What every screen's draw receives besides its area and buffer.
#pragma once

#include <cstdint>

namespace menu::ui {

struct Screen {
  uint16_t cell_width = 0;   // pixels
  uint16_t cell_height = 0;  // pixels
  uint16_t cursor_col = 0;   // the cell under the pointer
  uint16_t cursor_row = 0;
};

}  // namespace menu::ui
