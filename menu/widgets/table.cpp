/*
 * Draws tables and handles their keys whatever the record type. draw renders every row it is
 * given. visible_window fixes the offset and selection for tables that build only the rows in
 * view, and draw_window then draws that slice. Both paths narrow the area by one column, leaving
 * the rightmost for the scroll bar, and store the narrowed area. key_event and row_at_pointer
 * later use that area to map the pointer to records.
 */
#include "menu/widgets/table.h"

#include <algorithm>

#include "menu/widgets/scroll_bar.h"

namespace menu::widgets::table_detail {

using ui::Key;

namespace {

// The table without its bar, in the area one column narrower.
void render_table(const kit::Rect &full, kit::Buffer &buffer, const TableFrame &frame, std::vector<kit::Row> rows,
                  bool focused, kit::TableState &state, kit::Rect *drawn) {
  // Focus picks the highlight, so the selected row stays marked but dimmed when another widget has
  // the keys.
  const kit::Style selected = focused ? kit::Style().set_fg(kit::Color::Black).set_bg(kit::Color::Yellow)
                                      : kit::Style().set_fg(kit::Color::Reset).set_bg(kit::Color::DarkGray);
  kit::Table table(std::move(rows), frame.widths);
  table.header(frame.header)
      .style(kit::fg(kit::Color::White))
      .highlight_style(selected)
      .highlight_symbol("·")
      .highlight_spacing(kit::HighlightSpacing::Always)
      .column_spacing(1);
  if (frame.block) table.block(*frame.block);
  kit::Rect area = full;
  // The rightmost column is kept for the bar; a zero width stays zero rather than wrapping round.
  area.width = full.width > 0 ? static_cast<uint16_t>(full.width - 1) : 0;
  *drawn = area;
  table.render(area, buffer, state);
}

void render_bar(const kit::Rect &full, kit::Buffer &buffer, size_t records, size_t offset) {
  if (full.height < 5) return;
  // Rows under the header: 12 records in a 6-row area give 5 visible and 7 positions to scroll,
  // while 4 records give 0, so no bar is drawn.
  const size_t visible = static_cast<size_t>(full.height) - 1;
  const size_t content = records > visible ? records - visible : 0;
  render_scroll_bar(full, buffer, content, offset, kit::fg(kit::Color::Gray), kit::fg(kit::Color::Yellow));
}

}  // namespace

void draw(const kit::Rect &full, kit::Buffer &buffer, const TableFrame &frame, std::vector<kit::Row> rows, bool focused,
          size_t records, kit::TableState &state, kit::Rect *drawn) {
  render_table(full, buffer, frame, std::move(rows), focused, state, drawn);
  render_bar(full, buffer, records, state.offset);
}

Window visible_window(const kit::Rect &full, const kit::Buffer &buffer, size_t records, kit::TableState &state) {
  if (records == 0) {
    // An empty table drops both selection and offset and asks for no rows.
    state = kit::TableState{};
    return {};
  }
  // A selection past the end is pulled back to the last record, so selected 9 with 5 records
  // becomes 4.
  if (state.selected && *state.selected >= records) state.selected = records - 1;
  kit::Rect area = full;
  area.width = full.width > 0 ? static_cast<uint16_t>(full.width - 1) : 0;
  const kit::Rect inner = area.intersection(buffer.area());
  // The header takes the first row; without room below it the offset stays as it is.
  if (inner.empty() || inner.height <= 1) return Window{state.offset, 0};
  const size_t body = inner.height - 1u;
  // Keeps the selection in view with the fewest offset changes: with body 5, offset 0 and selected
  // 7, the offset becomes 3, showing records 3 to 7; selected 2 at offset 4 gives offset 2.
  size_t offset = std::min(state.offset, records - 1);
  if (state.selected) {
    const size_t selected = *state.selected;
    if (selected < offset) offset = selected;
    if (selected >= offset + body) offset = selected + 1 - body;
  }
  state.offset = offset;
  // For example, 10 records at offset 8 with body 5 give Window{8, 2}.
  return Window{offset, std::min(body, records - offset)};
}

void draw_window(const kit::Rect &full, kit::Buffer &buffer, const TableFrame &frame, std::vector<kit::Row> rows,
                 bool focused, size_t records, const kit::TableState &state, kit::Rect *drawn) {
  kit::TableState window;
  // The rows passed in already start at state.offset, so the selection is shifted into them:
  // selected 7 at offset 3 is row 4. A selection above the offset is not highlighted in this draw.
  if (state.selected && *state.selected >= state.offset) window.selected = *state.selected - state.offset;
  render_table(full, buffer, frame, std::move(rows), focused, window, drawn);
  // The bar takes the real offset, not the zero-based window, so the thumb matches the whole
  // record list.
  render_bar(full, buffer, records, state.offset);
}

namespace {

// Reports the selection after a move, or None when nothing is selected, as after a scroll with no
// selection.
SelectResult after_move(const kit::TableState &state) {
  if (state.selected) return SelectResult{SelectResult::Selected, static_cast<uint32_t>(*state.selected)};
  return SelectResult{SelectResult::None, 0};
}

}  // namespace

std::optional<size_t> row_at_pointer(const term::QorvBackend &backend, size_t count, const kit::TableState &state,
                                     const kit::Rect &area) {
  // Only rows from the offset on are on screen; the item found is counted from the offset, so the
  // first shown row at offset 3 is record 3.
  const size_t shown = count > state.offset ? count - state.offset : 0;
  const auto row = backend.cursor_to_item_in_area(1, static_cast<uint16_t>(std::min<size_t>(shown, 65535)), area);
  if (!row) return std::nullopt;
  return state.offset + *row;
}

SelectResult key_event(const term::QorvBackend &backend, const ui::KeyEvent &event, size_t count,
                       kit::TableState &state, const kit::Rect &area) {
  const Key &key = event.key;
  const size_t height = area.height;
  const size_t half = height / 2;
  const std::optional<size_t> selected = state.selected;

  if (key.tag == Key::Up || key.is_char('k')) {
    // Up with nothing selected or on the first row reports AtTop without moving; leave_table in
    // list_and_table.h answers this by returning focus to the list.
    if (!selected || *selected == 0) return SelectResult{SelectResult::AtTop, 0};
    state.selected = *selected - 1;
    return after_move(state);
  }
  if (key.tag == Key::Down || key.is_char('j')) {
    // Down with nothing selected, at the last record or in an empty table reports AtBottom without
    // moving.
    if (!selected || count <= *selected + 1) return SelectResult{SelectResult::AtBottom, 0};
    state.selected = *selected + 1;
    return after_move(state);
  }
  if (const auto result = back_or_choose(key, selected)) return *result;
  if (is_page_up(event)) {
    // Page moves are half the area's height, so an 11-row area pages by 5.
    state.selected = page_up(selected, half);
    return after_move(state);
  }
  if (is_page_down(event)) {
    state.selected = page_down(selected, half, count);
    return after_move(state);
  }
  if (key.tag == Key::Home) {
    state.selected = 0;
    return after_move(state);
  }
  if (key.tag == Key::End) {
    state.selected = count == 0 ? std::nullopt : std::optional<size_t>(count - 1);
    return after_move(state);
  }
  // Buttons 0 and 1 both select the row under the pointer, then report Chosen or ChosenAlt
  // respectively; a click off the rows is NotHandled and changes nothing.
  if (key.tag == Key::Mouse && (key.a == 0 || key.a == 1)) {
    const auto row = row_at_pointer(backend, count, state, area);
    if (!row) return SelectResult{SelectResult::NotHandled, 0};
    const size_t index = *row;
    state.selected = index;
    return SelectResult{key.a == 0 ? SelectResult::Chosen : SelectResult::ChosenAlt, static_cast<uint32_t>(index)};
  }
  if (key.tag == Key::ScrollUp) {
    const size_t n = static_cast<size_t>(key.a);
    // Scrolling moves only the offset, by key.a rows, stopping at 0; the selection is left where
    // it is.
    state.offset = state.offset > n ? state.offset - n : 0;
    return after_move(state);
  }
  if (key.tag == Key::ScrollDown) {
    const size_t visible = height > 0 ? height - 1 : 0;
    // ScrollDown stops once the last record is on the bottom row: 20 records with height 6 (5
    // under the header) give limit 15.
    const size_t limit = count > visible ? count - visible : 0;
    state.offset = std::min(state.offset + static_cast<size_t>(key.a), limit);
    return after_move(state);
  }
  return SelectResult{SelectResult::NotHandled, 0};
}

}  // namespace menu::widgets::table_detail
