/*
 * Applies a screen size to the backend and sets its default font size, with negative widths taken
 * as 0. It then resizes the buffer to the backend's area.
 */
#include "menu/term/terminal.h"

namespace menu::term {

void QorvTerminal::resize(int32_t width, int32_t height) {
  backend_.set_screen_size(width, height);
  backend_.set_font_size(default_font_size(static_cast<uint32_t>(width > 0 ? width : 0)));
  buffer_.resize(backend_.area());
}

}  // namespace menu::term
