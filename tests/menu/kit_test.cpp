// The cell-grid kit: widgets render to buffer dumps, layout splits, character widths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "menu/term/kit/block.h"
#include "menu/term/kit/buffer.h"
#include "menu/term/kit/gauge.h"
#include "menu/term/kit/layout.h"
#include "menu/term/kit/list.h"
#include "menu/term/kit/paragraph.h"
#include "menu/term/kit/scrollbar.h"
#include "menu/term/kit/table.h"
#include "menu/term/kit/unicode.h"

using namespace menu::kit;

namespace {

// Each case renders into a width-by-height buffer at the origin; expected holds one string per row
// as Buffer::dump gives it.
struct RenderCase {
  const char *name;
  uint16_t width, height;
  std::function<void(const Rect &, Buffer &)> render;
  std::vector<std::string> expected;
};

// The shared menu look. HighlightSpacing::Always reserves the marker column, so unselected rows
// start with a space.
ListWidget menu_list(std::vector<ListItem> items) {
  return ListWidget(std::move(items))
      .highlight_symbol("·")
      .highlight_spacing(HighlightSpacing::Always)
      .highlight_style(Style().set_fg(Color::Black).set_bg(Color::Yellow));
}

// Rows include trailing blanks. A title is cut to the columns between the corners (6 wide leaves
// 4, so "Opti"). Wrapping breaks at blanks and cuts words longer than the width. A gauge centres
// its label over the bar: at 50% of 10 the cells 0 to 4 are filled and "50%" starts at column 3,
// covering two of them. A NaN ratio shows as 0%.
const RenderCase kRenderCases[] = {
    RenderCase{"BlockWithTitle",
               12,
               4,
               [](const Rect &a, Buffer &b) { Block::bordered().title(Line("Menu")).render(a, b); },
               {"┌Menu──────┐", "│          │", "│          │", "└──────────┘"}},
    RenderCase{"BlockCentredDoubleTitle",
               12,
               3,
               [](const Rect &a, Buffer &b) {
                 // "Hi" centred on the 10 inner columns leaves four border characters on each
                 // side.
                 Block::bordered().border_type(BorderType::Double).title(Line("Hi"), Alignment::Center).render(a, b);
               },
               {"╔════Hi════╗", "║          ║", "╚══════════╝"}},
    RenderCase{"TitleClippedBetweenCorners",
               6,
               2,
               [](const Rect &a, Buffer &b) { Block::bordered().title(Line("Options")).render(a, b); },
               {"┌Opti┐", "└────┘"}},
    RenderCase{"ParagraphWrapsAtBlanks",
               10,
               4,
               [](const Rect &a, Buffer &b) { Paragraph(Text("the quick brown fox jumps")).wrap(true).render(a, b); },
               {"the quick ", "brown fox ", "jumps     ", "          "}},
    RenderCase{"ParagraphCutsLongWords",
               4,
               3,
               [](const Rect &a, Buffer &b) { Paragraph(Text("abcdefghij")).wrap(true).render(a, b); },
               {"abcd", "efgh", "ij  "}},
    RenderCase{"ParagraphInBlockCentred",
               9,
               4,
               [](const Rect &a, Buffer &b) {
                 // The inner width is 7: "ab" gets (7-2)/2 = 2 spaces before it, and "cdef" gets
                 // (7-4)/2 = 1.
                 Paragraph(Text("ab\ncdef")).block(Block::bordered()).alignment(Alignment::Center).render(a, b);
               },
               {"┌───────┐", "│  ab   │", "│ cdef  │", "└───────┘"}},
    RenderCase{"ListKeepsTheSelectionInView",
               8,
               3,
               [](const Rect &a, Buffer &b) {
                 ListState state;
                 // Five items in three rows with index 4 selected scroll so that three, four and
                 // five show.
                 state.selected = 4;
                 menu_list({Text("one"), Text("two"), Text("three"), Text("four"), Text("five")}).render(a, b, state);
               },
               {" three  ", " four   ", "·five   "}},
    RenderCase{"ListClampsASelectionPastTheEnd",
               6,
               3,
               [](const Rect &a, Buffer &b) {
                 ListState state;
                 // Index 9 is clamped to the last item, index 1.
                 state.selected = 9;
                 menu_list({Text("a"), Text("b")}).render(a, b, state);
               },
               {" a    ", "·b    ", "      "}},
    RenderCase{"TableWithHeader",
               16,
               4,
               [](const Rect &a, Buffer &b) {
                 TableState state;
                 state.selected = 1;
                 // Column widths are 1 for the marker, 9 for the map, a one-cell gap, and the
                 // remaining 5; the header takes the first row.
                 Table({Row({Text("de_dust"), Text("12")}), Row({Text("aztec"), Text("8")})},
                       {Constraint::length(9), Constraint::fill(1)})
                     .header(Row({Text("Map"), Text("Ping")}))
                     .highlight_symbol(">")
                     .render(a, b, state);
               },
               {" Map       Ping ", " de_dust   12   ", ">aztec     8    ", "                "}},
    RenderCase{
        "GaugeHalfFull", 10, 1, [](const Rect &a, Buffer &b) { Gauge().percent(50).render(a, b); }, {"███50%    "}},
    RenderCase{
        "GaugeWithLabelInBlock",
        12,
        3,
        [](const Rect &a, Buffer &b) { Gauge().ratio(0.25).label(Span("load")).block(Block::bordered()).render(a, b); },
        {"┌──────────┐", "│███load   │", "└──────────┘"}},
    RenderCase{"GaugeOfAnEmptyRangeIsEmpty",
               6,
               1,
               [](const Rect &a, Buffer &b) { Gauge().ratio(std::nan("")).render(a, b); },
               {"  0%  "}},
    RenderCase{"ScrollbarAtTheTop",
               3,
               6,
               [](const Rect &a, Buffer &b) {
                 // Drawn in the rightmost column. Position 0 of 10 puts the two-cell thumb at the
                 // top of the four-cell track between the arrows.
                 Scrollbar().symbols("│", "║", "↑", "↓").render(a, b, ScrollbarState{10, 0, 0});
               },
               {"  ↑", "  ║", "  ║", "  │", "  │", "  ↓"}},
    RenderCase{"ScrollbarAtTheEnd",
               1,
               6,
               [](const Rect &a, Buffer &b) {
                 // Position 9 of 10 puts the thumb in the last two track cells.
                 Scrollbar().symbols("│", "║", "↑", "↓").render(a, b, ScrollbarState{10, 9, 0});
               },
               {"↑", "│", "│", "║", "║", "↓"}},
    RenderCase{"WideAndCombiningText",
               8,
               1,
               [](const Rect &a, Buffer &b) { b.set_string(0, 0, "日本e\u0301x", Style()); },
               {"日本e\u0301x  "}}};

}  // namespace

// SCOPED_TRACE names the case in any failure message.
TEST(Widgets, RenderTheExpectedCells) {
  for (const RenderCase &c : kRenderCases) {
    SCOPED_TRACE(c.name);
    const Rect area{0, 0, c.width, c.height};
    Buffer buffer(area);
    c.render(area, buffer);
    EXPECT_THAT(buffer.dump(), testing::ElementsAreArray(c.expected));
  }
}

TEST(Layout, LengthAndFullPercentageShareEightyColumns) {
  const auto parts =
      Layout::horizontal({Constraint::length(24), Constraint::percentage(100)}).split(Rect{0, 0, 80, 10});
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].width, 24);
  EXPECT_EQ(parts[1].x, 24);
  EXPECT_EQ(parts[1].width, 56);
}

struct SplitCase {
  const char *name;
  std::vector<Constraint> constraints;
  uint16_t spacing;
  uint32_t total;
  std::vector<uint32_t> expected;
};

TEST(Layout, SizesFollowTheConstraints) {
  // Weights 1:3 of 20 give 5 and 15; a quarter and half of 40 give 10 and 20, leaving 10 for the
  // fill. One cell of spacing between three parts leaves 18, and 18 minus 3 and 3 leaves 12.
  // Overfull lengths shrink the last part to 2, and min(6) keeps its 6 while the 80% part gets the
  // remaining 4.
  const SplitCase cases[] = {
      SplitCase{"FillTakesTheRest", {Constraint::length(3), Constraint::fill(1)}, 0, 20, {3, 17}},
      SplitCase{"FillsByWeight", {Constraint::fill(1), Constraint::fill(3)}, 0, 20, {5, 15}},
      SplitCase{"MinGrows", {Constraint::length(4), Constraint::min(2)}, 0, 10, {4, 6}},
      SplitCase{"MaxCaps", {Constraint::max(4), Constraint::fill(1)}, 0, 10, {4, 6}},
      SplitCase{"RatioAndPercentage",
                {Constraint::ratio(1, 4), Constraint::percentage(50), Constraint::fill(1)},
                0,
                40,
                {10, 20, 10}},
      SplitCase{
          "SpacingBetween", {Constraint::length(3), Constraint::fill(1), Constraint::length(3)}, 1, 20, {3, 12, 3}},
      SplitCase{"OverfullLengthsGiveWayLastFirst", {Constraint::length(8), Constraint::length(8)}, 0, 10, {8, 2}},
      SplitCase{"MinHoldsAgainstPercentage", {Constraint::min(6), Constraint::percentage(80)}, 0, 10, {6, 4}},
      SplitCase{"ZeroTotal", {Constraint::length(3), Constraint::fill(1)}, 0, 0, {0, 0}}};
  for (const SplitCase &c : cases) {
    // sizes returns only the lengths along the axis, not rectangles.
    EXPECT_EQ(Layout::vertical(c.constraints).spacing(c.spacing).sizes(c.total), c.expected) << c.name;
  }
}

TEST(Paragraph, LineCountIncludesTheBlock) {
  const Paragraph hint = Paragraph(Text("Press Enter to join the selected server now")).wrap(true);
  // The 43-character line wraps to 3 lines at width 20 and fits on 1 at width 100. A bordered "a
  // b" at width 5 has 3 inner columns, so its one line plus two border rows gives 3.
  EXPECT_EQ(hint.line_count(20), 3u);
  EXPECT_EQ(hint.line_count(100), 1u);
  EXPECT_EQ(Paragraph(Text("a b")).wrap(true).block(Block::bordered()).line_count(5), 3u);
}

TEST(ListWidget, EmptyListClearsTheSelection) {
  Buffer buffer(Rect{0, 0, 5, 2});
  ListState state;
  state.selected = 3;
  state.offset = 2;
  // An empty list resets both the selection and the offset.
  ListWidget({}).render(buffer.area(), buffer, state);
  EXPECT_FALSE(state.selected);
  EXPECT_EQ(state.offset, 0u);
}

TEST(ListWidget, HighlightStyleColoursTheSelectedRow) {
  Buffer buffer(Rect{0, 0, 6, 2});
  ListState state;
  state.selected = 1;
  menu_list({Text("a"), Text("b")}).render(buffer.area(), buffer, state);
  // The highlight background spans the whole row, out to column 5; the unselected row keeps Reset.
  EXPECT_EQ(buffer.cell(5, 1)->bg, Color(Color::Yellow));
  EXPECT_EQ(buffer.cell(1, 1)->fg, Color(Color::Black));
  EXPECT_EQ(buffer.cell(1, 0)->bg, Color(Color::Reset));
}

struct WidthCase {
  const char *script;
  const char *text;
  size_t width;
};

TEST(CharacterWidths, MatchTheScript) {
  // Combining marks, zero-width characters and controls add 0; Han, kana, Hangul, full-width forms
  // and emoji count 2 each, and a ZWJ emoji sequence counts as one emoji.
  const WidthCase cases[] = {WidthCase{"Latin", "Quit", 4},
                             WidthCase{"LatinCombiningAcute", "e\u0301", 1},
                             WidthCase{"Greek", "Ελληνικά", 8},
                             WidthCase{"GreekWithTonosMark", "α\u0301", 1},
                             WidthCase{"Cyrillic", "Выход", 5},
                             WidthCase{"CyrillicCombiningBreve", "и\u0306", 1},
                             WidthCase{"Arabic", "سلام", 4},
                             WidthCase{"ArabicWithFatha", "س\u064E", 1},
                             WidthCase{"HebrewWithPoints", "\u05E9\u05C1\u05B8", 1},
                             WidthCase{"DevanagariVirama", "\u0915\u094D", 1},
                             WidthCase{"ThaiMaiEk", "\u0E01\u0E48", 1},
                             WidthCase{"Han", "日本語", 6},
                             WidthCase{"Hiragana", "ひらがな", 8},
                             WidthCase{"Katakana", "カタカナ", 8},
                             WidthCase{"HangulSyllables", "한국어", 6},
                             WidthCase{"HangulJamoSequence", "\u1100\u1161\u11A8", 2},
                             WidthCase{"FullWidthLatin", "ＡＢ", 4},
                             WidthCase{"Emoji", "\U0001F600", 2},
                             WidthCase{"EmojiZwjSequence", "\U0001F468\u200D\U0001F469", 2},
                             WidthCase{"BoxDrawingAndArrows", "┌─↑↓", 4},
                             WidthCase{"ZeroWidthSpace", "a\u200Bb", 2},
                             WidthCase{"Controls", "a\tb\x7f", 2}};
  for (const WidthCase &c : cases) EXPECT_EQ(str_width(c.text), c.width) << c.script;
}

TEST(Graphemes, MarksJoinTheCharacterBeforeThem) {
  const std::string text = "e\u0301\u0323x";
  size_t pos = 0;
  std::string_view g;
  // Each call advances pos past one grapheme; combining marks stay with the base character before
  // them.
  ASSERT_TRUE(next_grapheme(text, pos, g));
  EXPECT_EQ(g, "e\u0301\u0323");
  ASSERT_TRUE(next_grapheme(text, pos, g));
  EXPECT_EQ(g, "x");
  EXPECT_FALSE(next_grapheme(text, pos, g));
}

TEST(Buffer, WideCharacterCoversTwoCellsAndStopsAtTheEdge) {
  Buffer buffer(Rect{0, 0, 3, 1});
  // Returns the column after the last cell written: "a" takes 0, "日" takes 1 and 2, "本" no longer
  // fits, so 3. The wide character's second cell holds an empty symbol.
  EXPECT_EQ(buffer.set_string(0, 0, "a日本", Style()), 3);
  EXPECT_EQ(buffer.cell(1, 0)->symbol, "日");
  EXPECT_EQ(buffer.cell(2, 0)->symbol, "");
  Buffer narrow(Rect{0, 0, 2, 1});
  // From column 1 of 2 a wide character does not fit, so nothing is written and 1 is returned.
  EXPECT_EQ(narrow.set_string(1, 0, "日", Style()), 1) << "a wide character that does not fit is not written";
  EXPECT_EQ(narrow.cell(1, 0)->symbol, " ");
}
