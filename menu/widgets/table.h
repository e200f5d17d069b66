// MyTable: the menu's scrollable table over a screen's own records. The screen keeps its
// records here and gives, at each draw, the frame (header, column widths) and a function
// that makes one record's row; the table adds the selection, its colours by focus, the
// scroll bar, and the list's keys and mouse buttons.
#pragma once

#include <optional>
#include <vector>

#include "menu/term/backend.h"
#include "menu/term/kit/table.h"
#include "menu/ui/key.h"
#include "menu/widgets/list.h"

namespace menu::widgets {

// What the screen prepares for a draw: the header row, the column widths and an optional
// frame around the table.
struct TableFrame {
  kit::Row header;
  std::vector<kit::Constraint> widths;
  std::optional<kit::Block> block;
};

// The record-independent part: drawing given rows, keys, the scroll bar.
namespace table_detail {
// Draws the rows into the area one column narrower (recorded in *drawn) and the bar.
void draw(const kit::Rect &area, kit::Buffer &buffer, const TableFrame &frame, std::vector<kit::Row> rows, bool focused,
          size_t records, kit::TableState &state, kit::Rect *drawn);

// For a table of many records that builds only the rows it shows (one line each, under a
// one-line header): keeps the selection among the records and moves the offset so that
// the selection shows, as drawing every row would. The rows to build: [first, first+count).
struct Window {
  size_t first = 0;
  size_t count = 0;
};
Window visible_window(const kit::Rect &area, const kit::Buffer &buffer, size_t records, kit::TableState &state);
// Draws the rows of that window; the cells come out as draw() would make them.
void draw_window(const kit::Rect &area, kit::Buffer &buffer, const TableFrame &frame, std::vector<kit::Row> rows,
                 bool focused, size_t records, const kit::TableState &state, kit::Rect *drawn);
SelectResult key_event(const term::QorvBackend &backend, const ui::KeyEvent &event, size_t records,
                       kit::TableState &state, const kit::Rect &area);
// The record under the pointer: a row below the header, counted from the offset.
std::optional<size_t> row_at_pointer(const term::QorvBackend &backend, size_t records, const kit::TableState &state,
                                     const kit::Rect &area);
}  // namespace table_detail

template <typename Record>
class MyTable {
 public:
  // row(record) gives a kit::Row, or nothing to leave the record out.
  template <typename RowFn>
  void draw(const kit::Rect &area, kit::Buffer &buffer, const TableFrame &frame, bool focused, RowFn &&row) {
    std::vector<kit::Row> rows;
    rows.reserve(items.size());
    for (const Record &record : items) {
      std::optional<kit::Row> made = row(record);
      if (made) rows.push_back(std::move(*made));
    }
    table_detail::draw(area, buffer, frame, std::move(rows), focused, items.size(), state, &this->area);
  }
  SelectResult key_event(const term::QorvBackend &backend, const ui::KeyEvent &event) {
    return table_detail::key_event(backend, event, items.size(), state, area);
  }
  std::optional<size_t> row_at_pointer(const term::QorvBackend &backend) const {
    return table_detail::row_at_pointer(backend, items.size(), state, area);
  }

  kit::TableState state;  // selected row and offset, header excluded
  std::vector<Record> items;
  kit::Rect area;  // of the last draw, one column narrower than given
};

}  // namespace menu::widgets
