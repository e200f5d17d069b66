/*
 * Draws a Table into a Buffer and keeps its TableState in step with the rows. render first applies
 * the area style and the optional block, then clamps the selection and chooses an offset from the
 * row heights. It splits the columns to the right of an optional highlight-symbol gutter and
 * paints the header, then the body rows. render_row writes each cell's lines into its column,
 * stopping at the row's height.
 */
#include "menu/term/kit/table.h"

#include <algorithm>

#include "menu/term/kit/unicode.h"

namespace menu::kit {

void Table::render_row(const Row &row, const std::vector<Rect> &columns, uint16_t y, uint16_t height,
                       Buffer &buffer) const {
  for (size_t c = 0; c < columns.size() && c < row.cells.size(); ++c) {
    const Text &text = row.cells[c];
    for (uint16_t line = 0; line < height && line < text.lines.size(); ++line) {
      Line l = text.lines[line];
      // The line's own style is patched over the cell text's style, so settings made on the line
      // win.
      l.style = text.style.patch(l.style);
      l.render(Rect{columns[c].x, static_cast<uint16_t>(y + line), columns[c].width, 1}, buffer,
               text.alignment.value_or(Alignment::Left));
    }
  }
}

void Table::render(const Rect &given, Buffer &buffer, TableState &state) const {
  const Rect area = given.intersection(buffer.area());
  buffer.set_style(area, style_);
  Rect inner = area;
  if (block_) {
    block_->render(area, buffer);
    inner = block_->inner(area);
  }
  // The selection is clamped before the empty-area return, so the state is corrected even when
  // nothing is drawn. For example, 5 rows with selected 7 become selected 4.
  if (rows_.empty()) {
    state.selected.reset();
    state.offset = 0;
  } else if (state.selected && *state.selected >= rows_.size()) {
    state.selected = rows_.size() - 1;
  }
  if (inner.empty()) return;

  const bool reserve = spacing_ == HighlightSpacing::Always ||
                       (spacing_ == HighlightSpacing::WhenSelected && state.selected.has_value());
  // The symbol width is capped at the inner width so that the subtraction for the columns' width
  // cannot wrap.
  const uint16_t symbol_width =
      reserve ? static_cast<uint16_t>(std::min<size_t>(str_width(highlight_symbol_), inner.width)) : 0;
  const Rect columns_area{static_cast<uint16_t>(inner.x + symbol_width), inner.y,
                          static_cast<uint16_t>(inner.width - symbol_width), inner.height};
  const std::vector<Rect> columns = Layout::horizontal(widths_).spacing(column_spacing_).split(columns_area);

  uint16_t y = inner.y;
  if (header_) {
    // A header taller than the inner area is cut to the area's height.
    const uint16_t h = static_cast<uint16_t>(std::min<uint32_t>(header_->height, inner.height));
    const Rect header_area{inner.x, y, inner.width, h};
    buffer.set_style(header_area, header_->style);
    render_row(*header_, columns, y, h, buffer);
    y = static_cast<uint16_t>(y + h);
  }
  if (rows_.empty() || y >= inner.bottom()) return;
  const uint16_t body_height = static_cast<uint16_t>(inner.bottom() - y);
  std::vector<size_t> heights;
  heights.reserve(rows_.size());
  // Rows with height 0 count as one row, so every row takes at least one line of the body.
  for (const Row &row : rows_) heights.push_back(std::max<uint16_t>(1, row.height));
  // The offset is rewritten on every render from the row heights, the stored offset, the selection
  // and the body height.
  state.offset = visible_offset(heights, state.offset, state.selected, body_height);

  const std::string blank(symbol_width, ' ');
  for (size_t i = state.offset; i < rows_.size() && y < inner.bottom(); ++i) {
    const Row &row = rows_[i];
    // The last visible row is cut to the rows left in the body.
    const uint16_t h = static_cast<uint16_t>(std::min<size_t>(heights[i], inner.bottom() - y));
    const Rect row_area{inner.x, y, inner.width, h};
    buffer.set_style(row_area, row.style);
    const bool selected = state.selected == i;
    if (symbol_width > 0) {
      buffer.set_stringn(inner.x, y, selected ? highlight_symbol_ : blank, symbol_width, row.style);
    }
    render_row(row, columns, y, h, buffer);
    // The highlight is patched on after the cells are written, so it applies over their styles.
    if (selected) buffer.set_style(row_area, highlight_style_);
    y = static_cast<uint16_t>(y + h);
  }
}

}  // namespace menu::kit
