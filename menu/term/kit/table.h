// A stateful table: a header row, rows of cells, column widths by constraints.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menu/term/kit/block.h"
#include "menu/term/kit/layout.h"
#include "menu/term/kit/list.h"
#include "menu/term/kit/text.h"

namespace menu::kit {

// One table row: one Text per column, where cells beyond the number of columns are not drawn.
struct Row {
  std::vector<Text> cells;
  // Row count; render treats 0 as 1.
  uint16_t height = 1;
  Style style;
  Row() = default;
  Row(std::vector<Text> c) : cells(std::move(c)) {}  // NOLINT
};

// Selection and scroll position that persist across renders. render clamps selected to the last
// row, clears it when there are no rows, and rewrites offset each time.
struct TableState {
  std::optional<size_t> selected;
  size_t offset = 0;
};

// A table of rows whose column widths come from the constraints passed to the constructor. The
// setters return the table so calls can chain.
class Table {
 public:
  Table(std::vector<Row> rows, std::vector<Constraint> widths) : rows_(std::move(rows)), widths_(std::move(widths)) {}

  Table &header(Row row) {
    header_ = std::move(row);
    return *this;
  }
  Table &block(Block b) {
    block_ = std::move(b);
    return *this;
  }
  Table &style(Style s) {
    style_ = s;
    return *this;
  }
  Table &highlight_style(Style s) {
    highlight_style_ = s;
    return *this;
  }
  Table &highlight_symbol(std::string s) {
    highlight_symbol_ = std::move(s);
    return *this;
  }
  Table &highlight_spacing(HighlightSpacing s) {
    spacing_ = s;
    return *this;
  }
  Table &column_spacing(uint16_t n) {
    column_spacing_ = n;
    return *this;
  }

  void render(const Rect &area, Buffer &buffer, TableState &state) const;

 private:
  void render_row(const Row &row, const std::vector<Rect> &columns, uint16_t y, uint16_t height, Buffer &buffer) const;

  std::vector<Row> rows_;
  std::vector<Constraint> widths_;
  std::optional<Row> header_;
  std::optional<Block> block_;
  Style style_;
  Style highlight_style_;
  std::string highlight_symbol_;
  // The default reserves the symbol gutter only while a row is selected, so columns shift when the
  // selection appears.
  HighlightSpacing spacing_ = HighlightSpacing::WhenSelected;
  // Cells between adjacent columns.
  uint16_t column_spacing_ = 1;
};

}  // namespace menu::kit
