/*
 * Draws ListWidget items into a Buffer while updating the caller's ListState. render clamps the
 * selection and measures each item's height. It asks visible_offset for the first item so that the
 * selection is on screen, then draws items downward from there. Each item gets a highlight-symbol
 * column and its text lines, and the selected item then gets the highlight style on top.
 */
#include "menu/term/kit/list.h"

#include <algorithm>

#include "menu/term/kit/unicode.h"

namespace menu::kit {

size_t visible_offset(const std::vector<size_t> &heights, size_t offset, std::optional<size_t> selected,
                      size_t max_height) {
  if (heights.empty()) return 0;
  // An offset past the end is pulled back to the last item.
  offset = std::min(offset, heights.size() - 1);
  if (!selected) return offset;
  const size_t sel = std::min(*selected, heights.size() - 1);
  // When the selection is above the view, it becomes the first visible item.
  if (sel < offset) return sel;
  // Move the start down until the selected item fits below it.
  size_t height = 0;
  for (size_t i = offset; i <= sel; ++i) height += heights[i];
  while (height > max_height && offset < sel) height -= heights[offset++];
  return offset;
}

void ListWidget::render(const Rect &given, Buffer &buffer, ListState &state) const {
  const Rect area = given.intersection(buffer.area());
  buffer.set_style(area, style_);
  Rect inner = area;
  if (block_) {
    block_->render(area, buffer);
    inner = block_->inner(area);
  }
  // An empty list clears the selection, so the state never points at a missing item.
  if (items_.empty()) {
    state.selected.reset();
    state.offset = 0;
    return;
  }
  if (state.selected && *state.selected >= items_.size()) state.selected = items_.size() - 1;
  if (inner.empty()) return;

  std::vector<size_t> heights;
  heights.reserve(items_.size());
  // Each item counts at least one row, so an empty Text still takes a line and the offset loop
  // always shrinks the height.
  for (const ListItem &item : items_) heights.push_back(std::max<size_t>(1, item.height()));
  state.offset = visible_offset(heights, state.offset, state.selected, inner.height);

  // Decides whether a symbol column is reserved; when it is not, item text starts at inner.x.
  const bool reserve = spacing_ == HighlightSpacing::Always ||
                       (spacing_ == HighlightSpacing::WhenSelected && state.selected.has_value());
  const uint16_t symbol_width =
      reserve ? static_cast<uint16_t>(std::min<size_t>(str_width(highlight_symbol_), inner.width)) : 0;
  const std::string blank(symbol_width, ' ');

  uint16_t y = inner.y;
  for (size_t i = state.offset; i < items_.size() && y < inner.bottom(); ++i) {
    const ListItem &item = items_[i];
    // The last visible item may be cut short by the bottom edge.
    const uint16_t rows = static_cast<uint16_t>(std::min<size_t>(heights[i], inner.bottom() - y));
    const Rect row_area{inner.x, y, inner.width, rows};
    const Style item_style = style_.patch(item.style);
    buffer.set_style(row_area, item_style);
    // Comparing the optional with i is false when nothing is selected.
    const bool selected = state.selected == i;
    for (uint16_t line = 0; line < rows; ++line) {
      const uint16_t row_y = static_cast<uint16_t>(y + line);
      if (symbol_width > 0) {
        // Only the first row of the selected item shows the symbol; other rows get blanks of the
        // same width, so the text stays aligned.
        const std::string &symbol = (selected && line == 0) ? highlight_symbol_ : blank;
        buffer.set_stringn(inner.x, row_y, symbol, symbol_width, item_style);
      }
      if (line < item.content.lines.size()) {
        Line text_line = item.content.lines[line];
        text_line.style = item.content.style.patch(text_line.style);
        text_line.render(Rect{static_cast<uint16_t>(inner.x + symbol_width), row_y,
                              static_cast<uint16_t>(inner.width - symbol_width), 1},
                         buffer, item.content.alignment.value_or(Alignment::Left));
      }
    }
    // Applied after the text, so the highlight overrides item and line styles.
    if (selected) buffer.set_style(row_area, highlight_style_);
    y = static_cast<uint16_t>(y + rows);
  }
}

}  // namespace menu::kit
