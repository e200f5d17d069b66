/*
 * Implements rectangle clipping and the cell buffer. Cells are stored row by row in one vector
 * indexed from the buffer's own origin, and cell() maps absolute coordinates into that vector,
 * returning null outside. The string writers split text into grapheme clusters, measure each one,
 * and fill one cell per column, blanking the cells a wide cluster covers. set_style clips first,
 * so callers may pass any rect.
 */
#include "menu/term/kit/buffer.h"

#include <algorithm>

#include "menu/term/kit/unicode.h"

namespace menu::kit {

Rect Rect::intersection(const Rect &other) const {
  const uint16_t x1 = std::max(x, other.x);
  const uint16_t y1 = std::max(y, other.y);
  const uint16_t x2 = std::min(right(), other.right());
  const uint16_t y2 = std::min(bottom(), other.bottom());
  // Disjoint rects give an empty rect at the larger origin instead of a wrapped-around size.
  if (x2 <= x1 || y2 <= y1) return Rect{x1, y1, 0, 0};
  return Rect{x1, y1, static_cast<uint16_t>(x2 - x1), static_cast<uint16_t>(y2 - y1)};
}

Rect Rect::inner(uint16_t horizontal, uint16_t vertical) const {
  // Margins larger than half the size give an empty rect at the unchanged origin; for example,
  // width 3 with horizontal 2.
  if (width < 2 * horizontal || height < 2 * vertical) return Rect{x, y, 0, 0};
  return Rect{static_cast<uint16_t>(x + horizontal), static_cast<uint16_t>(y + vertical),
              static_cast<uint16_t>(width - 2 * horizontal), static_cast<uint16_t>(height - 2 * vertical)};
}

Buffer::Buffer(Rect area) : area_(area), content_(area.area()) {}

Cell *Buffer::cell(uint16_t x, uint16_t y) {
  if (!area_.contains(x, y)) return nullptr;
  // Row-major: with the area at (10,5) and width 80, cell (12,6) is index 1*80+2 = 82.
  return &content_[static_cast<size_t>(y - area_.y) * area_.width + (x - area_.x)];
}

const Cell *Buffer::cell(uint16_t x, uint16_t y) const { return const_cast<Buffer *>(this)->cell(x, y); }

uint16_t Buffer::set_stringn(uint16_t x, uint16_t y, std::string_view text, size_t max_width, const Style &style) {
  // Rows outside the buffer, or columns left of it, write nothing and return x unchanged.
  if (y < area_.y || y >= area_.bottom() || x < area_.x) return x;
  const size_t room = area_.right() > x ? static_cast<size_t>(area_.right() - x) : 0;
  size_t remaining = std::min(max_width, room);
  size_t pos = 0;
  std::string_view g;
  while (next_grapheme(text, pos, g)) {
    const int width = grapheme_width(g);
    if (width == 0) continue;  // a lone mark or a control character takes no cell
    // A cluster that does not fit whole is not split and writing stops; a wide character at the
    // last column leaves that column untouched.
    if (static_cast<size_t>(width) > remaining) break;
    Cell *c = cell(x, y);
    c->symbol.assign(g.data(), g.size());
    c->set_style(style);
    // The cells a wide character covers show nothing of their own.
    for (int i = 1; i < width; ++i) {
      // remaining never exceeds the room to the right edge, so these covered cells lie inside the
      // buffer.
      Cell *hidden = cell(static_cast<uint16_t>(x + i), y);
      hidden->symbol.clear();
      hidden->set_style(style);
    }
    x = static_cast<uint16_t>(x + width);
    remaining -= static_cast<size_t>(width);
  }
  return x;
}

uint16_t Buffer::set_string(uint16_t x, uint16_t y, std::string_view text, const Style &style) {
  return set_stringn(x, y, text, SIZE_MAX, style);
}

void Buffer::set_style(const Rect &area, const Style &style) {
  const Rect clipped = area_.intersection(area);
  for (uint16_t y = clipped.y; y < clipped.bottom(); ++y) {
    for (uint16_t x = clipped.x; x < clipped.right(); ++x) cell(x, y)->set_style(style);
  }
}

void Buffer::reset() {
  for (Cell &c : content_) c.reset();
}

void Buffer::resize(const Rect &area) {
  area_ = area;
  // Every cell is replaced by a default one, so earlier content is lost.
  content_.assign(area.area(), Cell());
}

std::vector<std::string> Buffer::dump() const {
  std::vector<std::string> lines;
  for (uint16_t row = 0; row < area_.height; ++row) {
    std::string line;
    for (uint16_t col = 0; col < area_.width; ++col) {
      // Hidden cells behind wide characters add "", so each line's text matches the row's visible
      // width.
      line += content_[static_cast<size_t>(row) * area_.width + col].symbol;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace menu::kit
