// Slider: a value between a minimum and a maximum that keys step and the pointer sets.
// The entry that owns it draws it and records where (the area), and decides what to write.
#pragma once

#include "menu/term/backend.h"
#include "menu/term/kit/buffer.h"
#include "menu/ui/key.h"
#include "menu/widgets/confirm_popup.h"

namespace menu::widgets {

class Slider {
 public:
  // Confirm: a key or a click changed the value, or a drag ended; Cancel: leave the
  // slider; None: nothing to do (a drag move sets the value and answers None).
  ConfirmResult key_event(const term::QorvBackend &backend, const ui::KeyEvent &event);

  kit::Style style;  // as last drawn
  float value = 0.0f;
  float step = 0.01f;
  float min = 0.0f;
  float max = 1.0f;
  kit::Rect area;  // cells, as last drawn

 private:
  // The value at the pointer's column; the row plays no part.
  float at_pixel(const kit::Rect &pixels, uint16_t px) const;
};

}  // namespace menu::widgets
