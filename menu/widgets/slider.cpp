/*
 * Maps keys and the pointer onto the slider's value: keys step it, a click jumps to the pointer's
 * column, and a drag follows the pointer until it ends.
 */
#include "menu/widgets/slider.h"

#include <algorithm>

namespace menu::widgets {

using ui::Key;

// A zero width returns min rather than dividing by zero.
float Slider::at_pixel(const kit::Rect &pixels, uint16_t px) const {
  if (pixels.width == 0) return min;
  // Gives the share of the width from the left edge, capped at 1 so the right edge gives max; for
  // example, min 0, max 1, x 10, width 20 and px 15 give 0.25.
  const float share = static_cast<float>(px - pixels.x) / static_cast<float>(pixels.width);
  return min + (max - min) * std::min(1.0f, share);
}

ConfirmResult Slider::key_event(const term::QorvBackend &backend, const ui::KeyEvent &event) {
  const Key &key = event.key;
  if (key.tag == Key::Left || key.is_char('h')) {
    // Each step is clamped, so value 0.005 with step 0.01 and min 0 gives 0.
    value = std::clamp(value - step, min, max);
    return ConfirmResult::Confirm;
  }
  if (key.tag == Key::Right || key.is_char('l')) {
    value = std::clamp(value + step, min, max);
    return ConfirmResult::Confirm;
  }
  if (key.tag == Key::Enter || key.tag == Key::Escape || key.is_char('e') || key.is_char('q')) {
    return ConfirmResult::Cancel;
  }
  // The pointer is read in pixels, so the cell area recorded at draw time is converted to pixels
  // first.
  const kit::Rect pixels = backend.area_to_pixels(area);
  const auto [px, py] = backend.mouse_pixel();
  if (key.is_mouse(0) || key.tag == Key::ScrollLeft || key.tag == Key::ScrollRight) {
    // A click outside the slider leaves the value alone.
    if (!pixels.contains(px, py)) return ConfirmResult::None;
    value = at_pixel(pixels, px);
    return ConfirmResult::Confirm;
  }
  if (key.tag == Key::DragMove) {
    // The drag position is held inside the slider's span, so dragging past either edge gives min
    // or max; the move answers None, and DragEnd then confirms.
    const uint16_t held = std::clamp<uint16_t>(px, pixels.x, pixels.right());
    value = at_pixel(pixels, held);
    return ConfirmResult::None;
  }
  if (key.tag == Key::DragEnd) return ConfirmResult::Confirm;
  return ConfirmResult::None;
}

}  // namespace menu::widgets
