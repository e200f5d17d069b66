// A text rendered in an area, optionally wrapped at blanks.
#pragma once

#include <optional>

#include "menu/term/kit/block.h"
#include "menu/term/kit/text.h"

namespace menu::kit {

class Paragraph {
 public:
  explicit Paragraph(Text text) : text_(std::move(text)) {}

  Paragraph &block(Block b) {
    block_ = std::move(b);
    return *this;
  }
  Paragraph &style(Style s) {
    style_ = s;
    return *this;
  }
  // Wrap at blanks; trim drops the blanks at the start of wrapped lines.
  Paragraph &wrap(bool trim) {
    wrap_ = trim;
    return *this;
  }
  Paragraph &alignment(Alignment a) {
    alignment_ = a;
    return *this;
  }
  Paragraph &scroll(uint16_t rows) {
    scroll_ = rows;
    return *this;
  }

  // Rows needed at this width, the block's borders included.
  size_t line_count(uint16_t width) const;
  void render(const Rect &area, Buffer &buffer) const;

 private:
  // The lines as they are laid out for a width.
  std::vector<Line> layout_lines(uint16_t width) const;

  Text text_;
  std::optional<Block> block_;
  Style style_;
  std::optional<bool> wrap_;
  Alignment alignment_ = Alignment::Left;
  uint16_t scroll_ = 0;
};

}  // namespace menu::kit
