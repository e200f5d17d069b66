/*
 * Draws a Block into a Buffer. It fills the area with the block style and lays border glyphs from
 * the chosen set along each enabled side. It then overdraws the corners where two sides meet and
 * renders the titles on the top or bottom row between the corners. inner() gives the content
 * rectangle that widgets such as the list, gauge and paragraph draw into after rendering the
 * block. vertical_space() counts the border rows and the top and bottom padding.
 */
#include "menu/term/kit/block.h"

#include <algorithm>

namespace menu::kit {

namespace {

struct BorderSet {
  const char *top_left, *top_right, *bottom_left, *bottom_right, *vertical, *horizontal;
};

// Plain is the fallthrough, and the sets are function-local statics, so the returned reference
// stays valid after the call.
const BorderSet &border_set(BorderType type) {
  static const BorderSet kPlain{"┌", "┐", "└", "┘", "│", "─"};
  static const BorderSet kRounded{"╭", "╮", "╰", "╯", "│", "─"};
  static const BorderSet kDouble{"╔", "╗", "╚", "╝", "║", "═"};
  static const BorderSet kThick{"┏", "┓", "┗", "┛", "┃", "━"};
  switch (type) {
    case BorderType::Rounded: return kRounded;
    case BorderType::Double: return kDouble;
    case BorderType::Thick: return kThick;
    case BorderType::Plain: break;
  }
  return kPlain;
}

}  // namespace

// Counts only border rows and the top and bottom padding, not title rows, which inner() also
// reserves.
uint16_t Block::vertical_space() const {
  return static_cast<uint16_t>(((borders_ & Borders::TOP) ? 1 : 0) + ((borders_ & Borders::BOTTOM) ? 1 : 0) + pad_[2] +
                               pad_[3]);
}

Rect Block::inner(const Rect &area) const {
  int x = area.x, y = area.y, w = area.width, h = area.height;
  // A title takes its row even when that side has no border, so inner() reserves the row in either
  // case.
  const bool has_top_title = std::any_of(titles_.begin(), titles_.end(), [](const Title &t) { return !t.bottom; });
  const bool has_bottom_title = std::any_of(titles_.begin(), titles_.end(), [](const Title &t) { return t.bottom; });
  // Arithmetic is done in int so that a side that shrinks below zero can be clamped before
  // narrowing back to uint16_t.
  if ((borders_ & Borders::LEFT)) x += 1, w -= 1;
  if ((borders_ & Borders::TOP) || has_top_title) y += 1, h -= 1;
  if ((borders_ & Borders::RIGHT)) w -= 1;
  if ((borders_ & Borders::BOTTOM) || has_bottom_title) h -= 1;
  x += pad_[0], w -= pad_[0] + pad_[1];
  y += pad_[2], h -= pad_[2] + pad_[3];
  // For example, width 1 with left and right borders gives w = -1, which is clamped to 0. x and y
  // are then capped at the area's far edges so the empty rect stays inside the area.
  w = std::max(w, 0), h = std::max(h, 0);
  x = std::min<int>(x, area.right()), y = std::min<int>(y, area.bottom());
  return Rect{static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
}

void Block::render(const Rect &given, Buffer &buffer) const {
  const Rect area = given.intersection(buffer.area());
  if (area.empty()) return;
  buffer.set_style(area, style_);
  const BorderSet &set = border_set(border_type_);
  const Style bs = style_.patch(border_style_);
  // The area is non-empty here, so these are the last column and row; for example, x 2 and width 5
  // give right 6.
  const uint16_t right = static_cast<uint16_t>(area.right() - 1);
  const uint16_t bottom = static_cast<uint16_t>(area.bottom() - 1);
  auto put = [&](uint16_t x, uint16_t y, const char *symbol) {
    if (Cell *c = buffer.cell(x, y)) {
      c->symbol = symbol;
      c->set_style(bs);
    }
  };
  if (borders_ & Borders::LEFT) {
    for (uint16_t y = area.y; y <= bottom; ++y) put(area.x, y, set.vertical);
  }
  if (borders_ & Borders::RIGHT) {
    for (uint16_t y = area.y; y <= bottom; ++y) put(right, y, set.vertical);
  }
  if (borders_ & Borders::TOP) {
    for (uint16_t x = area.x; x <= right; ++x) put(x, area.y, set.horizontal);
  }
  if (borders_ & Borders::BOTTOM) {
    for (uint16_t x = area.x; x <= right; ++x) put(x, bottom, set.horizontal);
  }
  // Corners go after the sides so they overwrite the straight pieces at each end.
  if ((borders_ & Borders::TOP) && (borders_ & Borders::LEFT)) put(area.x, area.y, set.top_left);
  if ((borders_ & Borders::TOP) && (borders_ & Borders::RIGHT)) put(right, area.y, set.top_right);
  if ((borders_ & Borders::BOTTOM) && (borders_ & Borders::LEFT)) put(area.x, bottom, set.bottom_left);
  if ((borders_ & Borders::BOTTOM) && (borders_ & Borders::RIGHT)) put(right, bottom, set.bottom_right);

  // Titles sit between the corners.
  const uint16_t left_gap = (borders_ & Borders::LEFT) ? 1 : 0;
  const uint16_t right_gap = (borders_ & Borders::RIGHT) ? 1 : 0;
  // With no cell between the corners (for example, width 2 with both side borders), no title is
  // drawn.
  if (area.width <= left_gap + right_gap) return;
  const uint16_t title_width = static_cast<uint16_t>(area.width - left_gap - right_gap);
  for (const Title &title : titles_) {
    // All titles on one row share the same rect and differ only by alignment, so a later title
    // overwrites an earlier one where they overlap.
    const uint16_t row = title.bottom ? bottom : area.y;
    const Rect title_area{static_cast<uint16_t>(area.x + left_gap), row, title_width, 1};
    Line line = title.line;
    // The title's style is patched over the block style, so fields it leaves unset come from the
    // block.
    line.style = style_.patch(line.style);
    line.render(title_area, buffer, title.alignment);
  }
}

}  // namespace menu::kit
