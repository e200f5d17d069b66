// A horizontal progress bar with a centred label.
#pragma once

#include <optional>

#include "menu/term/kit/block.h"
#include "menu/term/kit/text.h"

namespace menu::kit {

class Gauge {
 public:
  Gauge &block(Block b) {
    block_ = std::move(b);
    return *this;
  }
  Gauge &style(Style s) {
    style_ = s;
    return *this;
  }
  Gauge &gauge_style(Style s) {
    gauge_style_ = s;
    return *this;
  }
  // Clamped to 0..1; a ratio that is not a number (an empty range) shows as 0.
  Gauge &ratio(double r) {
    ratio_ = !(r > 0) ? 0 : (r > 1 ? 1 : r);
    return *this;
  }
  Gauge &percent(uint16_t p) { return ratio(p / 100.0); }
  // Without a label the gauge shows the percentage.
  Gauge &label(Span s) {
    label_ = std::move(s);
    return *this;
  }

  void render(const Rect &area, Buffer &buffer) const;

 private:
  std::optional<Block> block_;
  Style style_;
  Style gauge_style_;
  double ratio_ = 0;
  std::optional<Span> label_;
};

}  // namespace menu::kit
