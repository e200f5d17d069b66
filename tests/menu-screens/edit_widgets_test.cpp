// The slider's keys and pointer, the table's bar, colours and clicks, the one-line field's
// editing, limits and drawing, and the text popup's buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "menu/term/kit/scrollbar.h"
#include "menu/widgets/input.h"
#include "menu/widgets/input_popup.h"
#include "menu/widgets/slider.h"
#include "menu/widgets/table.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

namespace kit = menu::kit;
using menu::ui::Key;
using menu::ui::KeyEvent;
using menu::ui::KeyFlags::ALT;
using menu::ui::KeyFlags::CTRL;
using menu::ui::KeyFlags::SHIFT;
using menu::widgets::ConfirmResult;
using menu::widgets::Input;
using menu::widgets::InputPopup;
using menu::widgets::InputResult;
using menu::widgets::MyTable;
using menu::widgets::SelectResult;
using menu::widgets::Slider;
using menu::widgets::TableFrame;

using EditWidgets = MenuFixture;

// A slider from 10 to 20 over cells 10..19 of row 5: pixels 140..279 at 14 per cell.
Slider slider_over_cells() {
  // Value 15 sits halfway, so keys can step either way before reaching a bound.
  Slider slider;
  slider.min = 10.0f;
  slider.max = 20.0f;
  slider.step = 1.0f;
  slider.value = 15.0f;
  slider.area = kit::Rect{10, 5, 10, 1};
  return slider;
}

TEST_F(EditWidgets, SliderKeysStepWithinTheRange) {
  Slider slider = slider_over_cells();
  slider.value = 10.0f;
  // Left at the minimum still reports Confirm though the value does not move.
  EXPECT_EQ(slider.key_event(ui().backend(), down(Key::of(Key::Left))), ConfirmResult::Confirm);
  EXPECT_EQ(slider.value, 10.0f) << "the minimum holds";
  EXPECT_EQ(slider.key_event(ui().backend(), down(Key::ch('l'))), ConfirmResult::Confirm);
  EXPECT_EQ(slider.value, 11.0f);
  slider.value = 19.5f;
  slider.key_event(ui().backend(), down(Key::of(Key::Right)));
  // 19.5 plus one step would pass 20, so the value stops at the maximum.
  EXPECT_EQ(slider.value, 20.0f);
  for (const Key leave : {Key::of(Key::Enter), Key::of(Key::Escape), Key::ch('e'), Key::ch('q')}) {
    // Enter, Escape, 'e' and 'q' all report Cancel, which the list uses to release a grabbed
    // slider.
    EXPECT_EQ(slider.key_event(ui().backend(), down(leave)), ConfirmResult::Cancel);
  }
  for (const Key other :
       {Key::of(Key::Up), Key::of(Key::Home), Key::of(Key::Mouse, 1), Key::of(Key::DragStart, 12, 5), Key::ch('x')}) {
    // Keys the slider does not use, a press of button 1 and a drag start report None and change
    // nothing.
    EXPECT_EQ(slider.key_event(ui().backend(), down(other)), ConfirmResult::None);
  }
  EXPECT_EQ(slider.value, 20.0f);
}

TEST_F(EditWidgets, SliderClicksAndDragsSetTheValueFromThePointer) {
  Slider slider = slider_over_cells();
  const auto [cell_w, cell_h] = ui().backend().cell_size_in_pixels();
  // The bar spans cells 10 to 19; y is 3 pixels into row 5.
  const int left = 10 * cell_w, width = 10 * cell_w, y = 5 * cell_h + 3;
  // Places the pointer in pixels on the backend, which is where the slider reads its position
  // from.
  auto point = [&](int x, int py) { ui().backend().set_cursor_position(static_cast<uint16_t>(x), py); };

  point(left, y);
  EXPECT_EQ(slider.key_event(ui().backend(), down(Key::of(Key::Mouse, 0))), ConfirmResult::Confirm);
  EXPECT_EQ(slider.value, 10.0f);
  point(left + width - 1, y);
  EXPECT_EQ(slider.key_event(ui().backend(), down(Key::of(Key::Mouse, 0))), ConfirmResult::Confirm);
  // The value is min + (max - min) * (x - left) / width: with 14-pixel cells, 139 pixels in gives
  // 10 + 10 * 139 / 140, just under 20.
  EXPECT_FLOAT_EQ(slider.value, 10.0f + 10.0f * (width - 1) / width);
  point(left + width, y);
  // One pixel past the bar is outside it, so the click is not handled.
  EXPECT_EQ(slider.key_event(ui().backend(), down(Key::of(Key::Mouse, 0))), ConfirmResult::None) << "outside";

  // A drag holds the pointer's column within the bar and ignores its row.
  point(left + width + 200, y + 300);
  // A drag move reports None and puts the value at the maximum, as the pointer is 200 pixels past
  // the bar.
  EXPECT_EQ(slider.key_event(ui().backend(), down(Key::of(Key::DragMove, -200, -300))), ConfirmResult::None);
  EXPECT_EQ(slider.value, 20.0f);
  point(left - 50, y);
  slider.key_event(ui().backend(), down(Key::of(Key::DragMove, 50, 0)));
  EXPECT_EQ(slider.value, 10.0f);
  // Only the drag's end reports Confirm, which is when the list writes and releases.
  EXPECT_EQ(slider.key_event(ui().backend(), down(Key::of(Key::DragEnd, 0, 0))), ConfirmResult::Confirm);
}

struct Record {
  std::string name;
};

// One header cell and one column that fills the row's width.
TableFrame plain_frame() {
  TableFrame frame;
  frame.header = kit::Row({kit::Text(std::string("Name"))});
  frame.widths = {kit::Constraint::fill(1)};
  return frame;
}

// Always returns a row, so every record gets drawn.
std::optional<kit::Row> row_of(const Record &r) { return kit::Row({kit::Text(r.name)}); }

MyTable<Record> table_of(int records) {
  MyTable<Record> table;
  for (int i = 0; i < records; ++i) table.items.push_back(Record{"record " + std::to_string(i)});
  return table;
}

// The rightmost column of a scroll bar of that content length, drawn alone.
std::vector<std::string> bar_column(const kit::Rect &area, size_t content) {
  kit::Buffer buffer(area);
  kit::Scrollbar().symbols("│", "║", "↑", "↓").render(area, buffer, kit::ScrollbarState{content, 0, 0});
  std::vector<std::string> column;
  for (uint16_t y = area.y; y < area.bottom(); ++y) column.push_back(buffer.cell(area.right() - 1, y)->symbol);
  return column;
}

TEST_F(EditWidgets, TableScrollBarCountsTheRecordsBelowTheHeader) {
  // In 5 rows the header takes one and four records fit; 10 records need a bar, 4 do not.
  for (const int records : {10, 4}) {
    SCOPED_TRACE(records);
    MyTable<Record> table = table_of(records);
    const kit::Rect area{0, 0, 20, 5};
    kit::Buffer buffer(area);
    table.draw(area, buffer, plain_frame(), true, row_of);
    // The table keeps its rightmost column free for the bar even when no bar is drawn.
    EXPECT_EQ(table.area.width, 19) << "always one column narrower";
    std::vector<std::string> column;
    for (uint16_t y = 0; y < 5; ++y) column.push_back(buffer.cell(19, y)->symbol);
    if (records == 10) {
      // Ten records in four visible rows match a lone bar of content length 6.
      EXPECT_EQ(column, bar_column(area, 6));
      EXPECT_EQ(buffer.cell(19, 1)->fg, kit::Color(kit::Color::Yellow)) << "the thumb";
    } else {
      EXPECT_EQ(column, std::vector<std::string>(5, " "));
    }
  }
}

TEST_F(EditWidgets, TableSelectedRowShowsTheFocus) {
  MyTable<Record> table = table_of(3);
  table.state.selected = 1;
  for (const bool focused : {false, true}) {
    kit::Buffer buffer(kit::Rect{0, 0, 20, 5});
    table.draw(buffer.area(), buffer, plain_frame(), focused, row_of);
    // Record 1 is on buffer row 2, after the header and record 0.
    const kit::Cell *cell = buffer.cell(3, 2);  // header, record 0, record 1
    EXPECT_EQ(buffer.dump()[2].substr(0, 10), "·record 1");
    // The selected row is yellow with black text when focused and dark gray with default text when
    // not; the row below is unchanged.
    EXPECT_EQ(cell->bg, kit::Color(focused ? kit::Color::Yellow : kit::Color::DarkGray));
    EXPECT_EQ(cell->fg, kit::Color(focused ? kit::Color::Black : kit::Color::Reset));
    EXPECT_EQ(buffer.cell(3, 3)->bg, kit::Color(kit::Color::Reset));
  }
}

TEST_F(EditWidgets, TableClicksSkipTheHeader) {
  MyTable<Record> table = table_of(10);
  kit::Buffer buffer(kit::Rect{0, 0, 30, 8});
  table.draw(kit::Rect{2, 2, 20, 5}, buffer, plain_frame(), true, row_of);
  // Set after the draw, so the clicks below map rows through offset 3.
  table.state.offset = 3;
  auto click = [&](int row, int button) {
    const auto [x, y] = cell_pixel(5, row);
    move(x, y);
    return table.key_event(ui().backend(), down(Key::of(Key::Mouse, button)));
  };
  // Row 2 is the header of a table drawn at row 2.
  EXPECT_EQ(click(2, 0).code, SelectResult::NotHandled) << "the header row";
  // Row 3 is the first record row, so the index is 3 + 0 = 3.
  EXPECT_EQ(click(3, 0), (SelectResult{SelectResult::Chosen, 3}));
  // Row 6 gives 3 + 3 = 6, and button 1 reports ChosenAlt instead of Chosen.
  EXPECT_EQ(click(6, 1), (SelectResult{SelectResult::ChosenAlt, 6}));
  EXPECT_EQ(table.key_event(ui().backend(), down(Key::of(Key::End))), (SelectResult{SelectResult::Selected, 9}));
  EXPECT_EQ(table.key_event(ui().backend(), down(Key::of(Key::Enter))), (SelectResult{SelectResult::Chosen, 9}));
  // Down on the last record reports AtBottom, letting the caller move focus elsewhere.
  EXPECT_EQ(table.key_event(ui().backend(), down(Key::of(Key::Down))).code, SelectResult::AtBottom);
  EXPECT_EQ(table.key_event(ui().backend(), down(Key::of(Key::Delete))).code, SelectResult::NotHandled);
}

// Feeds every event in order and ignores the results.
void type(Input &input, const std::vector<KeyEvent> &keys) {
  for (const KeyEvent &k : keys) input.key_event(k);
}

TEST_F(EditWidgets, InputTypesShiftedCharactersAndEdits) {
  Input input;
  // Shift maps to the shifted character of the key, so '1' gives '!' and '0' gives ')'; Alt, Alt
  // with Ctrl, and the 0x01 byte insert nothing.
  type(input, {down(Key::ch('a')), down(Key::ch('a'), SHIFT), down(Key::ch('1'), SHIFT), down(Key::ch('0'), SHIFT),
               down(Key::ch('x'), ALT), down(Key::ch('x'), ALT | CTRL), down(Key::ch('\x01'))});
  EXPECT_EQ(input.text(), "aA!)");
  EXPECT_EQ(input.cursor, 4);

  struct Case {
    const char *text;
    uint16_t cursor;
    KeyEvent key;
    const char *after;
    uint16_t cursor_after;
  };
  const Case cases[] = {
      {"foo bar", 7, down(Key::ch('w'), CTRL), "foo", 3},
      {"foo ", 4, down(Key::ch('w'), CTRL), "foo", 3},
      {"foobar", 3, down(Key::ch('w'), CTRL), "bar", 0},
      {"foo bar", 5, down(Key::ch('u'), CTRL), "ar", 0},
      {"abc", 0, down(Key::of(Key::Backspace)), "abc", 0},
      {"abc", 3, down(Key::of(Key::Delete)), "abc", 3},
      {"abc", 1, down(Key::of(Key::Delete)), "ac", 1},
      {"abc", 1, down(Key::of(Key::Backspace)), "bc", 0},
      {"h\xC3\xA9llo", 2, down(Key::of(Key::Backspace)), "hllo", 1},
      {"abc", 1, down(Key::ch('e'), CTRL), "abc", 3},
      {"abc", 2, down(Key::ch('a'), CTRL), "abc", 0},
      {"abc", 1, down(Key::ch('\\'), SHIFT), "a|bc", 2},
      {"abc", 3, down(Key::ch('\t')), "abc\t", 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Input field(c.text);
    field.cursor = c.cursor;
    field.key_event(c.key);
    EXPECT_EQ(field.text(), c.after);
    EXPECT_EQ(field.cursor, c.cursor_after);
  }
  // The first field is still used here: Enter confirms and Escape cancels.
  EXPECT_EQ(input.key_event(down(Key::of(Key::Enter))), ConfirmResult::Confirm);
  EXPECT_EQ(input.key_event(down(Key::of(Key::Escape))), ConfirmResult::Cancel);
}

TEST_F(EditWidgets, InputHoldsAtMost65535Characters) {
  Input input(std::string(65534, 'x'));
  // 65534 + 1 reaches the 65535 limit; after that push returns false and typed keys are dropped.
  EXPECT_TRUE(input.push('y'));
  EXPECT_FALSE(input.push('z'));
  input.key_event(down(Key::ch('q')));
  EXPECT_EQ(input.char_count(), 65535u);
  EXPECT_EQ(input.cursor, 65535);
  EXPECT_EQ(input.text().back(), 'y');

  // A paste of any length and any bytes fills the field to its limit, invalid bytes as
  // U+FFFD.
  std::string clipboard = "ab\xff";
  // 3 + 200000 characters, far more than the room left in the field.
  clipboard += std::string(200000, 'c');
  host::MenuHost().clipboard = clipboard;
  Input pasted("12");
  pasted.cursor = 1;
  pasted.key_event(down(Key::ch('v'), CTRL));
  EXPECT_EQ(pasted.char_count(), 65535u);
  // The paste goes in at the cursor, after "1", with the 0xFF byte replaced, until the field is
  // full.
  EXPECT_EQ(pasted.text().substr(0, 6), "1ab\xEF\xBF\xBD");
  // The text after the cursor is kept, so the field ends with "2" and the cursor stops right
  // before it at 65534.
  EXPECT_EQ(pasted.text().back(), '2');
  EXPECT_EQ(pasted.cursor, 65534);

  host::MenuHost().clipboard.reset();  // the engine answers null
  Input empty("a");
  empty.key_event(down(Key::ch('v'), CTRL));
  // With no clipboard text the paste leaves the field as it was.
  EXPECT_EQ(empty.text(), "a");
}

std::string row_text(const kit::Buffer &buffer, uint16_t row) { return buffer.dump()[row]; }

TEST_F(EditWidgets, InputDrawsMaskedClippedAndWithItsCursor) {
  {
    Input input("abc");
    input.masked = true;
    input.editing = true;
    input.cursor = 1;
    kit::Buffer buffer(kit::Rect{0, 0, 10, 1});
    input.render(buffer.area(), buffer);
    EXPECT_EQ(row_text(buffer, 0), "***       ");
    EXPECT_EQ(buffer.cell(1, 0)->bg, kit::Color(kit::Color::Red));
    EXPECT_EQ(buffer.cell(1, 0)->symbol, "*");
    // While editing, the other cells of the field get a dark gray background and the cursor's cell
    // a red one.
    EXPECT_EQ(buffer.cell(0, 0)->bg, kit::Color(kit::Color::DarkGray));
  }
  {
    Input input(std::string(40, 'm'));
    input.editing = true;
    input.cursor = 35;
    kit::Buffer buffer(kit::Rect{0, 0, 50, 1});
    input.render(kit::Rect{0, 0, 30, 1}, buffer);
    // Drawing stays inside the 30-cell area and does not shift to show the cursor at 35, so no
    // cell turns red.
    EXPECT_EQ(row_text(buffer, 0), std::string(30, 'm') + std::string(20, ' '));
    for (uint16_t x = 0; x < 50; ++x) EXPECT_NE(buffer.cell(x, 0)->bg, kit::Color(kit::Color::Red)) << x;
  }
  {
    // Control characters take no cell, so the cursor's cell counts the cells before it.
    Input input(
        std::string("a\x01\x02"
                    "bc"));
    input.editing = true;
    // The cursor is at character 4, "c"; the two control characters take no cell, so it lands on
    // cell 2.
    input.cursor = 4;
    kit::Buffer buffer(kit::Rect{0, 0, 6, 1});
    input.render(buffer.area(), buffer);
    EXPECT_EQ(row_text(buffer, 0), "abc   ");
    EXPECT_EQ(buffer.cell(2, 0)->bg, kit::Color(kit::Color::Red));
    EXPECT_EQ(buffer.cell(2, 0)->symbol, "c");
  }
  {
    Input input("plain");
    input.style = kit::fg(kit::Color::Green);
    kit::Buffer buffer(kit::Rect{0, 0, 8, 1});
    input.render(buffer.area(), buffer);
    EXPECT_EQ(buffer.cell(0, 0)->fg, kit::Color(kit::Color::Green));
    // The style covers the padding cells past the text as well.
    EXPECT_EQ(buffer.cell(7, 0)->fg, kit::Color(kit::Color::Green));
  }
}

TEST_F(EditWidgets, InputPopupEnterFollowsTheFocusedButton) {
  InputPopup popup("Password", Input("secret"));
  const menu::ui::Screen screen{};
  // A new popup focuses the confirm button, so Enter returns Confirm with the field's text.
  InputResult result = popup.key_event(screen, down(Key::of(Key::Enter)));
  EXPECT_EQ(result.kind, InputResult::Confirm);
  EXPECT_EQ(result.text, "secret");
  take_sounds();
  // Tab moves the focus to Cancel with the select sound and reports nothing yet.
  EXPECT_EQ(popup.key_event(screen, down(Key::of(Key::Tab))).kind, InputResult::None);
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});
  EXPECT_EQ(popup.key_event(screen, down(Key::of(Key::Enter))).kind, InputResult::Cancel);
  EXPECT_EQ(popup.key_event(screen, down(Key::of(Key::Escape))).kind, InputResult::Cancel);
  // Keys that are not popup keys go to the field.
  popup.key_event(screen, down(Key::ch('!')));
  EXPECT_EQ(popup.input.text(), "secret!");
}

TEST_F(EditWidgets, InputPopupClicksOnItsButtons) {
  InputPopup popup("Address", Input("10.0.0.1"));
  kit::Buffer buffer(kit::Rect{0, 0, 80, 24});
  // The render lays out the buttons, so cancel_area and confirm_area are only meaningful after it.
  popup.render(buffer.area(), buffer);
  EXPECT_THAT(buffer.dump(), ::testing::Contains(::testing::HasSubstr("10.0.0.1")));
  auto click = [&](const kit::Rect &r) {
    return popup.key_event(menu::ui::Screen{14, 28, r.x, r.y}, down(Key::of(Key::Mouse, 0)));
  };
  // A press at the top left corner hits neither button.
  EXPECT_EQ(click(kit::Rect{0, 0, 1, 1}).kind, InputResult::None);
  popup.key_event({}, down(Key::of(Key::Tab)));
  // The Tab first puts the focus on Cancel, so the check after the click shows that the click
  // moved it back.
  EXPECT_EQ(click(popup.cancel_area()).kind, InputResult::Cancel);
  EXPECT_TRUE(popup.confirm_focused()) << "a press on Cancel puts the focus back on Yes";
  const InputResult confirmed = click(popup.confirm_area());
  EXPECT_EQ(confirmed.kind, InputResult::Confirm);
  // Clicking the confirm button returns the field's text as it stands.
  EXPECT_EQ(confirmed.text, "10.0.0.1");
}

}  // namespace
}  // namespace menu_test
