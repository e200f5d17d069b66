#include "menu/term/kit/gauge.h"

#include <cmath>
#include <string>

namespace menu::kit {

void Gauge::render(const Rect &given, Buffer &buffer) const {
  const Rect area = given.intersection(buffer.area());
  buffer.set_style(area, style_);
  Rect inner = area;
  if (block_) {
    block_->render(area, buffer);
    inner = block_->inner(area);
  }
  if (inner.empty()) return;
  buffer.set_style(inner, gauge_style_);
  const Span label = label_ ? *label_ : Span(std::to_string(static_cast<int>(std::lround(ratio_ * 100))) + "%");
  const uint16_t filled = static_cast<uint16_t>(std::lround(inner.width * ratio_));
  const uint16_t label_width = static_cast<uint16_t>(std::min<size_t>(label.width(), inner.width));
  const uint16_t label_x = static_cast<uint16_t>(inner.x + (inner.width - label_width) / 2);
  const uint16_t label_y = static_cast<uint16_t>(inner.y + (inner.height - 1) / 2);
  const Color bar = gauge_style_.fg.value_or(Color::Reset);
  const Color back = gauge_style_.bg.value_or(Color::Reset);
  for (uint16_t y = inner.y; y < inner.bottom(); ++y) {
    for (uint16_t x = inner.x; x < inner.x + filled; ++x) {
      Cell *c = buffer.cell(x, y);
      c->symbol = "█";
      c->fg = bar;
      c->bg = back;
    }
  }
  buffer.set_stringn(label_x, label_y, label.content, label_width, label.style);
  // The part of the label over the bar is drawn in reverse, so that it stays readable; a
  // bar in the default colour is the default foreground, which is white.
  for (uint16_t x = label_x; x < label_x + label_width && x < inner.x + filled; ++x) {
    Cell *c = buffer.cell(x, label_y);
    c->fg = back.kind == Color::Reset ? Color(Color::Black) : back;
    c->bg = bar.kind == Color::Reset ? Color(Color::White) : bar;
  }
}

}  // namespace menu::kit
