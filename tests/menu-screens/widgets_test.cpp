// The list's answers to keys and its paging, hotkeys and scroll bar; the list popup's
// size; the confirm popup's size and keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "menu/widgets/confirm_popup.h"
#include "menu/widgets/list.h"
#include "menu/widgets/list_popup.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

namespace kit = menu::kit;
using menu::ui::Key;
using menu::ui::KeyEvent;
using menu::widgets::ConfirmPopup;
using menu::widgets::ConfirmResult;
using menu::widgets::List;
using menu::widgets::ListPopup;
using menu::widgets::SelectResult;

// Produces n distinct rows, "item 0" up to "item n-1".
std::vector<std::string> labels(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("item " + std::to_string(i));
  return out;
}

using Widgets = MenuFixture;

// Each case sets the list size and the selection before the key. It then gives the expected
// result, the selection afterwards and the single expected sound; null means no sound.
struct KeyCase {
  const char *name;
  int items;
  std::optional<size_t> selected;
  KeyEvent event;
  SelectResult want;
  std::optional<size_t> selected_after;
  const char *sound;  // null: none
};

TEST_F(Widgets, ListAnswersKeys) {
  const uint8_t ctrl = menu::ui::KeyFlags::CTRL;
  // Drawn 10 rows high: half a page is 5.
  const KeyCase cases[] = {
      {"UpAtFirst", 20, 0, down(Key::of(Key::Up)), {SelectResult::AtTop, 0}, 0, nullptr},
      {"UpWithNothing", 20, std::nullopt, down(Key::of(Key::Up)), {SelectResult::AtTop, 0}, std::nullopt, nullptr},
      {"UpMoves", 20, 3, down(Key::of(Key::Up)), {SelectResult::Selected, 2}, 2, "common/launch_upmenu1.wav"},
      {"KMoves", 20, 3, down(Key::ch('k')), {SelectResult::Selected, 2}, 2, "common/launch_upmenu1.wav"},
      {"DownMoves", 20, 3, down(Key::of(Key::Down)), {SelectResult::Selected, 4}, 4, "common/launch_dnmenu1.wav"},
      {"JMoves", 20, 3, down(Key::ch('j')), {SelectResult::Selected, 4}, 4, "common/launch_dnmenu1.wav"},
      {"DownAtLast", 20, 19, down(Key::of(Key::Down)), {SelectResult::AtBottom, 0}, 19, nullptr},
      {"DownWithNothing",
       20,
       std::nullopt,
       down(Key::of(Key::Down)),
       {SelectResult::AtBottom, 0},
       std::nullopt,
       nullptr},
      {"LeftIsBack", 20, 3, down(Key::of(Key::Left)), {SelectResult::Back, 0}, 3, nullptr},
      {"EscapeIsBack", 20, 3, down(Key::of(Key::Escape)), {SelectResult::Back, 0}, 3, nullptr},
      {"HIsBack", 20, 3, down(Key::ch('h')), {SelectResult::Back, 0}, 3, nullptr},
      {"QIsBack", 20, 3, down(Key::ch('q')), {SelectResult::Back, 0}, 3, nullptr},
      {"EnterChooses", 20, 3, down(Key::of(Key::Enter)), {SelectResult::Chosen, 3}, 3, nullptr},
      {"RightChooses", 20, 3, down(Key::of(Key::Right)), {SelectResult::Chosen, 3}, 3, nullptr},
      {"LChooses", 20, 3, down(Key::ch('l')), {SelectResult::Chosen, 3}, 3, nullptr},
      {"EnterWithNothing",
       20,
       std::nullopt,
       down(Key::of(Key::Enter)),
       {SelectResult::NotHandled, 0},
       std::nullopt,
       nullptr},
      {"PageUp", 20, 7, down(Key::of(Key::PageUp)), {SelectResult::Selected, 2}, 2, nullptr},
      {"PageUpNearTop", 20, 3, down(Key::of(Key::PageUp)), {SelectResult::Selected, 0}, 0, nullptr},
      {"CtrlU", 20, 7, down(Key::ch('u'), ctrl), {SelectResult::Selected, 2}, 2, nullptr},
      {"UWithoutCtrl", 20, 7, down(Key::ch('u')), {SelectResult::NotHandled, 0}, 7, nullptr},
      {"PageDown", 20, 7, down(Key::of(Key::PageDown)), {SelectResult::Selected, 12}, 12, nullptr},
      {"PageDownWithNothing", 20, std::nullopt, down(Key::of(Key::PageDown)), {SelectResult::Selected, 5}, 5, nullptr},
      {"PageDownShortList", 3, std::nullopt, down(Key::of(Key::PageDown)), {SelectResult::Selected, 2}, 2, nullptr},
      {"PageDownEmpty", 0, std::nullopt, down(Key::of(Key::PageDown)), {SelectResult::None, 0}, std::nullopt, nullptr},
      {"PageDownAtEnd", 20, 17, down(Key::of(Key::PageDown)), {SelectResult::Selected, 19}, 19, nullptr},
      {"CtrlD", 20, 7, down(Key::ch('d'), ctrl), {SelectResult::Selected, 12}, 12, nullptr},
      {"DWithoutCtrl", 20, 7, down(Key::ch('d')), {SelectResult::NotHandled, 0}, 7, nullptr},
      {"Home", 20, 7, down(Key::of(Key::Home)), {SelectResult::Selected, 0}, 0, nullptr},
      {"End", 20, 7, down(Key::of(Key::End)), {SelectResult::Selected, 19}, 19, nullptr},
      {"EndEmpty", 0, std::nullopt, down(Key::of(Key::End)), {SelectResult::None, 0}, std::nullopt, nullptr},
      {"OtherKey", 20, 7, down(Key::of(Key::Tab)), {SelectResult::NotHandled, 0}, 7, nullptr},
      {"OtherMouseButton", 20, 7, down(Key::of(Key::Mouse, 2)), {SelectResult::NotHandled, 0}, 7, nullptr},
  };
  for (const KeyCase &c : cases) {
    SCOPED_TRACE(c.name);
    List list(labels(c.items));
    kit::Buffer buffer(kit::Rect{0, 0, 30, 10});
    list.state.select(c.selected);
    list.render(buffer.area(), buffer);
    list.state.select(c.selected);  // drawing an empty list clears it; the case's own start stands
    // Sounds from the setup are drained so that only the key's own sound is compared.
    take_sounds();
    EXPECT_EQ(list.key_event(ui().backend(), c.event), c.want);
    EXPECT_EQ(list.state.selected(), c.selected_after);
    const auto sounds = take_sounds();
    if (c.sound) {
      EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
    } else {
      EXPECT_TRUE(sounds.empty());
    }
  }
}

TEST_F(Widgets, ListEndThenEnterBeforeADrawChoosesTheLast) {
  List list = List::new_first(labels(4));
  // No render has happened, yet End finds the last of the 4 items, and Enter chooses it.
  EXPECT_EQ(list.key_event(ui().backend(), down(Key::of(Key::End))), (SelectResult{SelectResult::Selected, 3}));
  EXPECT_EQ(list.key_event(ui().backend(), down(Key::of(Key::Enter))), (SelectResult{SelectResult::Chosen, 3}));
}

TEST_F(Widgets, ListWheelMovesTheOffsetWithinTheItems) {
  List list(labels(20));
  kit::Buffer buffer(kit::Rect{0, 0, 30, 10});
  list.render(buffer.area(), buffer);
  // With 20 items in 10 rows, the offset is capped at 20 - 10 = 10, so 25 steps give 10. Up 4
  // gives 6, and up 40 stops at 0. Wheel steps return None.
  EXPECT_EQ(list.key_event(ui().backend(), down(Key::of(Key::ScrollDown, 25))).code, SelectResult::None);
  EXPECT_EQ(list.state.view.offset, 10u);
  list.key_event(ui().backend(), down(Key::of(Key::ScrollUp, 4)));
  EXPECT_EQ(list.state.view.offset, 6u);
  list.key_event(ui().backend(), down(Key::of(Key::ScrollUp, 40)));
  EXPECT_EQ(list.state.view.offset, 0u);
}

TEST_F(Widgets, ListHotkeysFirstBindingDecides) {
  List list(std::array<const char *, 3>{"Quit", "Test", "Options"});
  list.set_bindings({{Key::ch('t'), "Training"}, {Key::ch('t'), "Test"}, {Key::ch('q'), "Quit"}});
  // The first binding for 't' names "Training", which is not in the list. The key is then not
  // handled, and the later binding for "Test" is never tried.
  EXPECT_EQ(list.key_event(ui().backend(), down(Key::ch('t'))).code, SelectResult::NotHandled);
  EXPECT_EQ(list.key_event(ui().backend(), down(Key::ch('q'))), (SelectResult{SelectResult::Chosen, 0}));
  EXPECT_EQ(list.key_event(ui().backend(), down(Key::ch('q'), menu::ui::KeyFlags::CTRL)),
            (SelectResult{SelectResult::Chosen, 0}))
      << "flags are not compared";
  List plain(std::array<const char *, 1>{"Quit"});
  // Without bindings, 'q' keeps its list meaning, Back.
  EXPECT_EQ(plain.key_event(ui().backend(), down(Key::ch('q'))).code, SelectResult::Back);
}

TEST_F(Widgets, ListHotkeyLetterIsUnderlinedInYellow) {
  List list(std::array<const char *, 2>{"#Tavrun_GameMenu_Quit", "Options"});
  list.set_bindings({{Key::ch('q'), "#Tavrun_GameMenu_Quit"}, {Key::ch('z'), "Options"}});
  // The label is drawn as "Quit". The bound letter becomes its own yellow, underlined span, with
  // the text before it (empty here) and after it in plain spans.
  const kit::Line quit = list.create_line("#Tavrun_GameMenu_Quit");
  ASSERT_EQ(quit.spans.size(), 3u);
  EXPECT_EQ(quit.spans[0].content, "");
  EXPECT_EQ(quit.spans[1].content, "Q");
  EXPECT_EQ(quit.spans[1].style.fg, kit::Color(kit::Color::Yellow));
  EXPECT_TRUE(quit.spans[1].style.add_modifier & kit::Modifier::UNDERLINED);
  EXPECT_EQ(quit.spans[2].content, "uit");
  const kit::Line options = list.create_line("Options");
  // 'z' does not occur in "Options", so the row stays one plain span.
  ASSERT_EQ(options.spans.size(), 1u);
  EXPECT_EQ(options.spans[0].content, "Options");
}

TEST_F(Widgets, ListScrollBarAndNarrowing) {
  struct Case {
    int items;
    uint16_t width;
    bool bar;
  };
  // With 5 rows, 6 and 7 items both draw the bar, but only 7 narrows the list to 19. Five items
  // fit and draw no bar.
  for (const Case c : {Case{6, 20, true}, Case{7, 19, true}, Case{5, 20, false}}) {
    SCOPED_TRACE(c.items);
    List list(labels(c.items));
    kit::Buffer buffer(kit::Rect{0, 0, 20, 5});
    list.render(buffer.area(), buffer);
    EXPECT_EQ(list.area.width, c.width);
    const auto rows = buffer.dump();
    // The arrow takes 3 bytes in UTF-8, so the last 3 bytes of the first row are compared.
    const bool arrow = rows[0].size() >= 3 && rows[0].compare(rows[0].size() - 3, 3, "↑") == 0;
    EXPECT_EQ(arrow, c.bar);
  }
}

TEST_F(Widgets, ListClickBelowTheLastItemIsNotHandled) {
  List list(labels(3));
  kit::Buffer buffer(kit::Rect{0, 0, 20, 10});
  list.render(kit::Rect{2, 2, 10, 6}, buffer);
  auto click_row = [&](int row) {
    const auto [x, y] = cell_pixel(4, row);
    move(x, y);
    return list.key_event(ui().backend(), down(Key::of(Key::Mouse, 0)));
  };
  // Drawn from row 2, the three items sit on rows 2, 3 and 4. Row 4 chooses item 2, and row 5 is
  // past the last item.
  EXPECT_EQ(click_row(4), (SelectResult{SelectResult::Chosen, 2}));
  EXPECT_EQ(click_row(5).code, SelectResult::NotHandled);
  const auto [x, y] = cell_pixel(4, 2);
  move(x, y);
  // Mouse button 1 on row 2 gives ChosenAlt for item 0 rather than Chosen.
  EXPECT_EQ(list.key_event(ui().backend(), down(Key::of(Key::Mouse, 1))), (SelectResult{SelectResult::ChosenAlt, 0}));
}

TEST_F(Widgets, EmptyListDrawnClearsTheSelection) {
  List list(labels(0));
  list.state.select(2);
  kit::Buffer buffer(kit::Rect{0, 0, 20, 10});
  list.render(buffer.area(), buffer);
  // Drawing the empty list drops the selection of 2, so Enter then finds nothing to choose.
  EXPECT_EQ(list.key_event(ui().backend(), down(Key::of(Key::Enter))).code, SelectResult::NotHandled);
}

TEST_F(Widgets, ListPopupSizeCountsLabelsAsGiven) {
  ListPopup popup("Save", std::array<const char *, 2>{"Delete save", "#Tavrun_Cancel"});
  // The width is measured from "#Tavrun_Cancel" as written (14), plus 4, even though "Cancel" is
  // what is drawn. The first item starts selected.
  EXPECT_EQ(popup.width, 18);
  EXPECT_EQ(popup.list.state.selected(), std::optional<size_t>(0));
  kit::Buffer buffer(kit::Rect{0, 0, 40, 20});
  buffer.set_string(0, 9, std::string(40, 'x'), {});
  popup.render(buffer.area(), buffer);
  const auto rows = buffer.dump();
  // The 18x4 popup is centred in 40x20 at x = 11 and y = 8. On row 9 the x's outside it survive,
  // so the popup clears only its own rectangle. The selected row is marked with "·".
  EXPECT_EQ(rows[8], std::string(11, ' ') + "┌Save────────────┐" + std::string(11, ' '));
  EXPECT_EQ(rows[9], std::string(11, 'x') + "│·Delete save    │" + std::string(11, 'x'));
  EXPECT_EQ(rows[10], std::string(11, ' ') + "│ Cancel         │" + std::string(11, ' '));
  EXPECT_EQ(rows[11], std::string(11, ' ') + "└────────────────┘" + std::string(11, ' '));
}

TEST_F(Widgets, ListPopupWithMoreItemsThanFitScrolls) {
  ListPopup popup("Pick", labels(40));
  kit::Buffer buffer(kit::Rect{0, 0, 30, 20});
  popup.render(buffer.area(), buffer);
  const auto rows = buffer.dump();
  // 16 rows high at most: the frame and 14 rows of the list, the bar in its last column.
  EXPECT_EQ(popup.list.area.height, 14);
  EXPECT_THAT(rows[3], ::testing::HasSubstr("↑│"));
  EXPECT_THAT(rows[16], ::testing::HasSubstr("↓│"));
}

TEST_F(Widgets, ConfirmPopupSizesItselfFromTheMessage) {
  struct Case {
    uint16_t area_width;
    uint16_t want_width;
  };
  for (const Case c : {Case{80, 32}, Case{30, 26}}) {
    ConfirmPopup popup = ConfirmPopup::with_title("T", std::string(30, 'm'));
    EXPECT_EQ(popup.message_width(), 30);
    kit::Buffer buffer(kit::Rect{0, 0, c.area_width, 24});
    popup.render(buffer.area(), buffer);
    // The popup's width is taken as the two button areas plus the 2 border columns. For a 30-wide
    // message this is 32 in 80 columns and 26 in 30 columns.
    const uint16_t width = static_cast<uint16_t>(popup.cancel_area().width + popup.confirm_area().width + 2);
    EXPECT_EQ(width, c.want_width) << "area " << c.area_width;
  }
}

TEST_F(Widgets, ConfirmPopupKeys) {
  ConfirmPopup popup = ConfirmPopup::with_title("T", "Sure?");
  const menu::ui::Screen screen{};
  auto key = [&](Key k) { return popup.key_event(screen, down(k)); };
  // The pick starts on Cancel. Right only moves the pick, after which Enter confirms.
  EXPECT_EQ(key(Key::of(Key::Enter)), ConfirmResult::Cancel);
  EXPECT_EQ(key(Key::of(Key::Right)), ConfirmResult::None);
  EXPECT_EQ(key(Key::of(Key::Enter)), ConfirmResult::Confirm);
  EXPECT_EQ(key(Key::of(Key::Enter)), ConfirmResult::Cancel) << "the pick returns to cancel after a decision";
  // 'y' and 'n' decide at once, whatever the pick. Escape returns None.
  EXPECT_EQ(key(Key::ch('y')), ConfirmResult::Confirm);
  EXPECT_EQ(key(Key::ch('n')), ConfirmResult::Cancel);
  EXPECT_EQ(key(Key::of(Key::Escape)), ConfirmResult::None);
  take_sounds();
  // Tab toggles the pick and plays a sound each time.
  key(Key::of(Key::Tab));
  EXPECT_TRUE(popup.confirm_picked());
  key(Key::of(Key::Tab));
  EXPECT_FALSE(popup.confirm_picked());
  EXPECT_EQ(take_sounds().size(), 2u);
  key(Key::of(Key::Left));
  EXPECT_EQ(take_sounds().size(), 1u) << "the sound plays even when the pick stays";
}

TEST_F(Widgets, ConfirmPopupClicks) {
  ConfirmPopup popup = ConfirmPopup::with_title("T", "Do you want to exit?");
  kit::Buffer buffer(kit::Rect{0, 0, 80, 24});
  popup.render(buffer.area(), buffer);
  auto click = [&](const kit::Rect &r, int button) {
    // The first two fields are the cell size, as in the picture test. The last two are given the
    // rectangle's corner, which places the click on that button.
    const menu::ui::Screen screen{10, 20, r.x, r.y};
    return popup.key_event(screen, down(Key::of(Key::Mouse, button)));
  };
  EXPECT_EQ(click(popup.confirm_area(), 0), ConfirmResult::Confirm);
  EXPECT_EQ(click(popup.cancel_area(), 0), ConfirmResult::Cancel);
  // Only mouse button 0 decides. A click outside both buttons returns None.
  EXPECT_EQ(click(popup.confirm_area(), 1), ConfirmResult::None);
  EXPECT_EQ(click(kit::Rect{0, 0, 1, 1}, 0), ConfirmResult::None);
}

TEST(ConfirmLabels, CentredInTheirField) {
  // Padding 6 into 21 leaves 15 spaces, 7 before and 8 after; "Yes" gets 9 on each side. A text
  // longer than the field comes back unchanged.
  EXPECT_EQ(menu::widgets::center_in("Cancel", 21), "       Cancel        ");
  EXPECT_EQ(menu::widgets::center_in("Yes", 21), "         Yes         ");
  EXPECT_EQ(menu::widgets::center_in(std::string(25, 'a'), 21), std::string(25, 'a'));
}

}  // namespace
}  // namespace menu_test
