// The cell buffer that widgets render into: one cell per character position.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "menu/term/kit/style.h"

namespace menu::kit {

struct Rect {
  uint16_t x = 0, y = 0, width = 0, height = 0;

  uint32_t area() const { return static_cast<uint32_t>(width) * height; }
  bool empty() const { return width == 0 || height == 0; }
  uint16_t left() const { return x; }
  uint16_t top() const { return y; }
  // Saturating ends.
  uint16_t right() const { return static_cast<uint16_t>(std::min<uint32_t>(65535u, uint32_t(x) + width)); }
  uint16_t bottom() const { return static_cast<uint16_t>(std::min<uint32_t>(65535u, uint32_t(y) + height)); }
  Rect intersection(const Rect &other) const;
  // Shrunk by a margin on each side.
  Rect inner(uint16_t horizontal, uint16_t vertical) const;
  bool contains(uint16_t px, uint16_t py) const { return px >= x && px < right() && py >= y && py < bottom(); }
  bool operator==(const Rect &o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

struct Cell {
  std::string symbol = " ";  // one cluster; "" behind a wide character
  Color fg;
  Color bg;
  uint16_t modifier = 0;
  bool skip = false;

  void set_style(const Style &style) {
    if (style.fg) fg = *style.fg;
    if (style.bg) bg = *style.bg;
    modifier = static_cast<uint16_t>((modifier | style.add_modifier) & ~style.sub_modifier);
  }
  void reset() {
    symbol.assign(1, ' ');
    fg = Color::Reset;
    bg = Color::Reset;
    modifier = 0;
    skip = false;
  }
  // A cell the backend need not draw at all.
  bool is_blank() const {
    return symbol.size() == 1 && symbol[0] == ' ' && fg.kind == Color::Reset && bg.kind == Color::Reset &&
           modifier == 0;
  }
};

class Buffer {
 public:
  Buffer() = default;
  explicit Buffer(Rect area);

  const Rect &area() const { return area_; }
  std::vector<Cell> &content() { return content_; }
  const std::vector<Cell> &content() const { return content_; }

  // Null outside the buffer.
  Cell *cell(uint16_t x, uint16_t y);
  const Cell *cell(uint16_t x, uint16_t y) const;

  // Writes the text from (x, y), clipped to max_width columns and the buffer's
  // right edge; returns the column after the last written cell.
  uint16_t set_stringn(uint16_t x, uint16_t y, std::string_view text, size_t max_width, const Style &style);
  uint16_t set_string(uint16_t x, uint16_t y, std::string_view text, const Style &style);
  void set_style(const Rect &area, const Style &style);

  void reset();
  void resize(const Rect &area);

  // One text line per row, the cells' symbols joined (for tests and diagnostics).
  std::vector<std::string> dump() const;

 private:
  Rect area_;
  std::vector<Cell> content_;
};

}  // namespace menu::kit
