// QorvTerminal: the backend and the cell buffer that screens draw into.
#pragma once

#include "menu/term/backend.h"
#include "menu/term/kit/buffer.h"
#include "menu/ui/screen.h"

namespace menu::term {

class QorvTerminal {
 public:
  QorvTerminal() = default;

  // New screen size: the default font size for it and a buffer over the new grid.
  void resize(int32_t width, int32_t height);

  // Clears the buffer, lets the callback fill it, then draws it.
  template <typename Callback>
  void draw(Callback &&callback) {
    buffer_.reset();
    const kit::Rect area = backend_.area();
    if (!(buffer_.area() == area)) buffer_.resize(area);
    const auto [w, h] = backend_.cell_size_in_pixels();
    const auto [col, row] = backend_.mouse_cell();
    const ui::Screen screen{w, h, col, row};
    callback(area, buffer_, screen);
    backend_.draw_buffer(buffer_);
  }

  QorvBackend &backend() { return backend_; }
  kit::Buffer &buffer() { return buffer_; }

 private:
  QorvBackend backend_;
  kit::Buffer buffer_;
};

}  // namespace menu::term
