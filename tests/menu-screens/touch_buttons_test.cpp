// The touch buttons screen against the engine's touch-button table: the list the engine
// reports after "touch_list", removing a button, restoring the defaults, and names the
// screen cannot put into a command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/touch/touch_buttons.h"
#include "menu/screens/config_menu.h"
#include "menu/screens/touch_buttons.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

using menu::screens::TouchButtonsConfig;

// The helpers below reach the touch-buttons screen through the options menu and read back what it
// shows. The tests expect the engine table the fixture provides to hold left, right and jump, in
// that order, unless a test empties it first.
class TouchButtonsTest : public MenuFixture {
 protected:
  // Opened from the options screen, as a developer opens it.
  TouchButtonsConfig &open() {
    // Developer is set to 1 before the menu is shown. Tapping 'o' then opens the options screen,
    // and its row 9 is taken as the entry for this screen.
    host::Engine().cvars.Set("developer", "1");
    show();
    redraw();
    tap('o');
    // The cast relies on 'o' having pushed a ConfigMenu on top of the stack; any other screen
    // there would make it invalid.
    auto &options = *static_cast<menu::screens::ConfigMenu *>(ui().top());
    options.list.state.select(9);
    tap(kEnter);
    return screen();
  }
  // This is valid only while the touch-buttons screen is the top of the stack; after 'b' or a
  // popup of another type it is not.
  TouchButtonsConfig &screen() { return *static_cast<TouchButtonsConfig *>(ui().top()); }
  // Returns a copy of the rows as displayed, so names already converted for display are compared,
  // not the engine's raw bytes.
  std::vector<std::string> rows() { return screen().button_list.items; }
  static void add(const std::string &name) {
    // Only the name matters to these tests; the other strings are empty and the geometry and
    // colour values are fixed filler.
    host::TouchTable().AddClient(host::TouchButton{name, "", "", 0, 0, 1, 1, {1, 2, 3, 4}, 0, 1, 0});
  }
  // Counts the lines that contain the text, so a test can check that a command ran exactly once
  // rather than merely appeared.
  static size_t console_lines_with(const std::string &text) {
    size_t n = 0;
    for (const std::string &line : host::Engine().console.Lines()) n += line.find(text) != std::string::npos;
    return n;
  }
};

// The rows come from the engine's answer to touch_list, in table order, and carry each button's
// command and colour.
TEST_F(TouchButtonsTest, ListsTheEnginesButtons) {
  open();
  EXPECT_EQ(rows(), (std::vector<std::string>{"left", "right", "jump"}));
  ASSERT_EQ(screen().buttons.size(), 3u);
  EXPECT_EQ(screen().buttons[0].command, "+moveleft");
  // This checks the fourth colour component of the first button.
  EXPECT_EQ(screen().buttons[0].colour[3], 150);
  const auto shown = frame();
  EXPECT_TRUE(frame_has(shown, "┌Touch buttons settings"));
  EXPECT_TRUE(frame_has(shown, "·Back"));
  EXPECT_TRUE(frame_has(shown, "Go back to the settings menu."));
  EXPECT_TRUE(frame_has(shown, "right"));
}

TEST_F(TouchButtonsTest, RemovingAButtonAsksThenRemovesAndListsAgain) {
  open();
  // From the menu list, the first Down reaches its second entry and the second Down moves the
  // focus into the button list.
  tap(kDown), tap(kDown);  // the first button
  EXPECT_EQ(screen().state, TouchButtonsConfig::ButtonList);
  EXPECT_TRUE(frame_has(frame(), "Open menu to change button settings."));
  tap(kDelete);
  EXPECT_EQ(screen().state, TouchButtonsConfig::RemoveQuestion);
  EXPECT_TRUE(frame_has(frame(), "Do you want to remove button?"));
  // This drains the earlier commands so the comparison below sees only what 'y' queued.
  take_commands();
  tap('y');
  // The name is quoted inside the command. A touch_list follows the removal, and its answer is
  // what rebuilds the rows without "left".
  EXPECT_EQ(take_commands(), (std::vector<std::string>{"queued touch_removebutton \"left\"", "queued touch_list"}));
  EXPECT_TRUE(console_has("cmd: touch_removebutton [left]"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"right", "jump"}));
  EXPECT_EQ(screen().state, TouchButtonsConfig::ButtonList);
}

TEST_F(TouchButtonsTest, ResetRunsThreeEngineCommands) {
  open();
  // The table is cut down to a single "extra" button so that a reset visibly brings back the three
  // defaults. The console is cleared so each count starts at zero.
  host::TouchTable().RemoveAll();
  add("extra");
  host::Engine().console.Clear();
  // One Down selects the second menu entry, the reset, and Enter runs it.
  tap(kDown);
  tap(kEnter);
  // Exactly one of each is expected: removeall, loaddefaults, then touch_list to refresh the rows.
  EXPECT_EQ(console_lines_with("cmd: touch_removeall"), 1u);
  EXPECT_EQ(console_lines_with("cmd: touch_loaddefaults"), 1u);
  EXPECT_EQ(console_lines_with("cmd: touch_list"), 1u);
  EXPECT_EQ(rows(), (std::vector<std::string>{"left", "right", "jump"}));
}

TEST_F(TouchButtonsTest, WithoutButtonsTheEmptyListTakesTheFocusAndGivesItBack) {
  host::TouchTable().RemoveAll();
  open();
  EXPECT_TRUE(rows().empty());
  // Even with no rows, the second Down puts the focus on the button list, with nothing selected.
  tap(kDown), tap(kDown);
  EXPECT_EQ(screen().state, TouchButtonsConfig::ButtonList);
  EXPECT_EQ(screen().button_list.state.selected(), std::nullopt);
  take_commands();
  host::Engine().console.Clear();
  // With nothing selected, Delete and Enter change no state and queue nothing. Enter also logs no
  // "not implemented" warning, unlike Enter on a real row in a later test.
  tap(kDelete);
  tap(kEnter);
  EXPECT_EQ(screen().state, TouchButtonsConfig::ButtonList);
  EXPECT_TRUE(take_commands().empty());
  EXPECT_FALSE(console_has("not implemented"));
  // Up from the empty list gives the focus back to the menu list at entry 1, the entry it left.
  tap(kUp);
  EXPECT_EQ(screen().state, TouchButtonsConfig::MenuList);
  EXPECT_EQ(screen().menu_list.state.selected(), std::optional<size_t>(1));
}

TEST_F(TouchButtonsTest, HotkeysWorkFromTheButtonList) {
  open();
  host::TouchTable().RemoveAll();
  tap(kDown), tap(kDown);
  host::Engine().console.Clear();
  // 'r' runs the reset even though the focus is in the button list.
  tap('r');
  EXPECT_TRUE(console_has("cmd: touch_loaddefaults"));
  tap(kDown), tap(kDown);
  tap('b');
  // A depth of 2 means only the main screen and the options screen remain.
  EXPECT_EQ(ui().depth(), 2u) << "back to the options screen";
}

TEST_F(TouchButtonsTest, ChoosingARowOnlySaysSoAndTheSecondButtonOpensThePopup) {
  open();
  // Three Downs select the second row, "right"; Enter on it only logs a warning.
  tap(kDown), tap(kDown), tap(kDown);
  tap(kEnter);
  EXPECT_TRUE(console_has("[^3WARNING ^7menu::menu::config::touch_buttons] button right is not implemented yet"));
  redraw();
  const auto area = screen().button_list.area;
  // Two cells below the list's top edge is the row at index 2. Mouse button 2 there opens the
  // popup for that row.
  const auto [x, y] = cell_pixel(area.x + 2, area.y + 2);
  move(x, y);
  press(kMouse2);
  EXPECT_EQ(screen().state, TouchButtonsConfig::ButtonPopup);
  EXPECT_EQ(screen().chosen, 2u);
  EXPECT_TRUE(frame_has(frame(), "┌Button"));
  tap(kEscape);
  EXPECT_EQ(screen().state, TouchButtonsConfig::MenuList);
  EXPECT_EQ(screen().button_list.state.selected(), std::optional<size_t>(2)) << "the row stays selected";
  // Moving the pointer one pixel lower stays on the same row, which is enough to give it the focus
  // back. Down then picks Remove in the popup.
  move(x, y + 1);  // the pointer over the row gives it the focus again
  press(kMouse2);
  tap(kDown);
  take_sounds();
  tap(kEnter);  // Remove
  EXPECT_EQ(screen().state, TouchButtonsConfig::RemoveQuestion);
  tap('n');
  EXPECT_EQ(screen().state, TouchButtonsConfig::MenuList);
  // Opening the question plays launch_select2 and answering no plays launch_select1.
  EXPECT_EQ(take_sounds(), (std::vector<std::string>{"common/launch_select2.wav", "common/launch_select1.wav"}));
  EXPECT_EQ(rows().size(), 3u);
}

TEST_F(TouchButtonsTest, NamesFromTheEngineAreShownSafelyAndOnlyPlainOnesRemoved) {
  host::TouchTable().RemoveAll();
  add("bad\xff"
      "name");
  add("two\nlines");
  open();
  // The invalid byte is shown as U+FFFD (EF BF BD in UTF-8), while the newline is kept as it is.
  ASSERT_EQ(rows(), (std::vector<std::string>{"bad\xEF\xBF\xBDname", "two\nlines"}));
  // Three Downs select the second row, the name with the newline; 'd' asks to remove it.
  tap(kDown), tap(kDown), tap(kDown);
  tap('d');
  take_commands();
  tap('y');
  // No command is queued for a name with a control character. The engine table and the rows both
  // keep their two entries.
  EXPECT_TRUE(take_commands().empty());
  EXPECT_TRUE(console_has("button \"two\\nlines\" holds a control character and cannot be removed"));
  EXPECT_EQ(host::TouchTable().buttons.size(), 2u);
  EXPECT_EQ(rows().size(), 2u);
}

}  // namespace
}  // namespace menu_test
