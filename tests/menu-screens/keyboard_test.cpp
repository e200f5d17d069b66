// The keyboard settings screen: the keys it shows for each action, binding by capture,
// removing, restoring the defaults, and what it does with game data files that are broken
// or hostile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/core/key_bindings.h"
#include "menu/screens/controls.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

using host::Keys;
using menu::screens::Controls;

// The action list and the default bindings that Controls reads; tests replace them with put.
constexpr const char *kActions = "gfx/shell/kb_act.lst";
constexpr const char *kDefaults = "gfx/shell/kb_def.lst";

class KeyboardTest : public MenuFixture {
 protected:
  // The screen over the main menu, reading the engine's bindings as they are now.
  Controls &open() {
    // The main menu is built first so that Controls sits at depth 2 above it.
    show();
    redraw();
    ui().push(std::make_unique<Controls>());
    return screen();
  }
  // Valid only while a Controls screen is on top of the stack.
  Controls &screen() { return *static_cast<Controls *>(ui().top()); }
  // From "Back" down past "Reset" into the table, then down to the row.
  void focus_row(size_t row) {
    tap(kDown), tap(kDown);
    // For example, focus_row(3) taps Down five times: two taps to reach the table's row 0, then
    // three more.
    for (size_t i = 0; i < row; ++i) tap(kDown);
  }
  // at() throws on a short table, so a missing row fails the test instead of reading past the end.
  const Controls::Item &row(size_t index) { return screen().table.items.at(index); }
  // The keys bound to a command, in key order.
  static std::vector<int> keys_of(const std::string &command) {
    std::vector<int> keys;
    for (int key = 0; key < 256; ++key) {
      // Get returns null for an unbound key, so the check comes before the comparison. The
      // comparison is exact and case-sensitive, and keys come in ascending order.
      if (Keys().Get(key) && Keys().Get(key) == command) keys.push_back(key);
    }
    return keys;
  }
  static void put(const char *path, const std::string &content) { host::Engine().files.Put(path, content); }
  // A text that holds NUL bytes, whole.
  template <size_t N>
  static std::string bytes(const char (&text)[N]) {
    // N counts the literal's closing NUL, so N - 1 keeps every byte, embedded NULs included, where
    // a const char * constructor would stop at the first.
    return std::string(text, N - 1);
  }
};

TEST_F(KeyboardTest, ShowsTheActionsWithTheKeysBoundToThem) {
  Keys().Set(32, "+forward");
  Keys().Set(119, "+FORWARD");  // letter case does not count when showing
  Keys().Set(241, "+attack");
  open();
  // The staged action file yields 12 rows, row 0 being the blank Movement heading.
  ASSERT_EQ(screen().table.items.size(), 12u);
  EXPECT_TRUE(row(0).blank);
  EXPECT_EQ(row(0).description, "Movement");
  EXPECT_EQ(row(1).description, "Move forward");
  // In these cases the higher key number takes the first column: 119 ("w") comes before 32
  // (SPACE).
  EXPECT_EQ(row(1).first_key, "w");
  EXPECT_EQ(row(1).second_key, "SPACE");
  // Key 241 is shown as MOUSE1; with one key bound, the second column is empty.
  EXPECT_EQ(row(8).first_key, "MOUSE1");
  EXPECT_EQ(row(8).second_key, "");
  const auto rows = frame();
  EXPECT_TRUE(frame_has(rows, "┌Keyboard settings"));
  EXPECT_TRUE(frame_has(rows, "·Back"));
  EXPECT_TRUE(frame_has(rows, "Action"));
  EXPECT_TRUE(frame_has(rows, "Key/Button"));
  EXPECT_TRUE(frame_has(rows, "Alternate"));
  EXPECT_THAT(rows, ::testing::Contains(::testing::MatchesRegex(".*Move forward +w +SPACE.*")));
}

TEST_F(KeyboardTest, CapturingAThirdKeyReplacesBothASecondKeepsTheFirst) {
  Keys().Set(32, "+forward");
  // Two keys are already bound, so a captured third replaces both of them.
  Keys().Set(119, "+forward");
  Keys().Set('s', "+back");
  open();
  focus_row(1);
  tap(kEnter);
  EXPECT_EQ(screen().focus, Controls::Focus::Capture);
  EXPECT_TRUE(ui().grab());
  EXPECT_TRUE(frame_has(frame(), "Press key or escape to cancel"));
  take_sounds();
  tap('x');
  EXPECT_EQ(keys_of("+forward"), std::vector<int>{'x'});
  EXPECT_EQ(row(1).first_key, "x");
  EXPECT_FALSE(ui().grab());
  EXPECT_EQ(screen().focus, Controls::Focus::Table);
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});

  // Row 2 (+back) has one key, s; capturing b adds it, and s (115) stays first ahead of b (98).
  tap(kDown);
  tap(kEnter);
  tap('b');
  EXPECT_EQ(keys_of("+back"), (std::vector<int>{'b', 's'}));
  EXPECT_EQ(row(2).first_key, "s");
  EXPECT_EQ(row(2).second_key, "b");
}

TEST_F(KeyboardTest, EscapeDuringCaptureBindsNothing) {
  open();
  focus_row(1);
  tap(kEnter);
  take_sounds();
  tap(kEscape);
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_deny2.wav"});
  EXPECT_FALSE(ui().grab());
  EXPECT_EQ(ui().depth(), 2u);
  // Nothing was bound before, so every key must still be unbound after the cancelled capture.
  for (int key = 0; key < 256; ++key) EXPECT_EQ(Keys().Get(key), nullptr) << key;
}

TEST_F(KeyboardTest, CapturedKeysWithConsoleMeaningAreBoundAsThemselves) {
  open();
  host::Engine().console.Clear();
  focus_row(1);
  // Backslash (92), the double quote and the semicolon have meaning to the console parser; each
  // must end up bound to exactly +forward.
  for (const int key : {92, int{'"'}, int{';'}}) {
    SCOPED_TRACE(key);
    tap(kEnter);
    tap(key);
    ASSERT_NE(Keys().Get(key), nullptr);
    EXPECT_STREQ(Keys().Get(key), "+forward");
  }
  // The echoed command shows the backslash bound as itself, and the absence of Unknown command
  // shows that no part of the key ran as a command.
  EXPECT_TRUE(console_has("cmd: bind [\\] [+forward]"));
  EXPECT_FALSE(console_has("Unknown command"));
}

TEST_F(KeyboardTest, BlankRowsCannotBeChosenOrCleared) {
  Keys().Set('w', "+forward");
  open();
  focus_row(0);
  // Row 0 is a heading: Enter starts no capture, and Delete clears nothing.
  tap(kEnter);
  EXPECT_EQ(screen().focus, Controls::Focus::Table);
  tap(kDelete);
  EXPECT_EQ(keys_of("+forward"), std::vector<int>{'w'});
}

TEST_F(KeyboardTest, DeleteClearsTheRowAndShiftDeleteEverything) {
  Keys().Set('w', "+forward");
  Keys().Set('W', "+FORWARD");
  Keys().Set('j', "+jump");
  open();
  focus_row(1);
  tap(kDelete);
  EXPECT_EQ(keys_of("+forward"), std::vector<int>{});
  // Shift is held only for the second Delete, which removes every binding whatever its case.
  EXPECT_STREQ(Keys().Get('W'), "+FORWARD") << "Delete removes exact matches only";
  EXPECT_EQ(row(1).first_key, "");
  EXPECT_EQ(row(1).second_key, "");
  press(kShift);
  tap(kDelete);
  release(kShift);
  EXPECT_EQ(Keys().Get('j'), nullptr);
  EXPECT_EQ(Keys().Get('W'), nullptr);
}

TEST_F(KeyboardTest, ResetFromTheTableRestoresTheDefaultsAtOnce) {
  Keys().Set('q', "+forward");
  open();
  focus_row(3);
  // r resets straight from the table; every earlier binding goes, and the staged defaults take
  // their place.
  tap('r');
  EXPECT_EQ(Keys().Get('q'), nullptr);
  EXPECT_STREQ(Keys().Get('w'), "+forward");
  EXPECT_STREQ(Keys().Get(241), "+attack");
  EXPECT_STREQ(Keys().Get('`'), "toggleconsole");
  EXPECT_EQ(row(1).first_key, "w");
  EXPECT_EQ(ui().depth(), 2u);
  // The screen stays open after the reset, and b then closes it.
  tap('b');
  EXPECT_EQ(ui().depth(), 1u);
}

TEST_F(KeyboardTest, TableAndSideMenuHandTheFocusOver) {
  open();
  take_sounds();
  focus_row(0);
  EXPECT_EQ(screen().focus, Controls::Focus::Table);
  EXPECT_EQ(screen().table.state.selected, std::optional<size_t>(0));
  EXPECT_EQ(screen().menu.state.selected(), std::nullopt);
  tap(kUp);
  EXPECT_EQ(screen().focus, Controls::Focus::Menu);
  EXPECT_EQ(screen().menu.state.selected(), std::optional<size_t>(1));
  EXPECT_EQ(screen().table.state.selected, std::nullopt);
  // The two Downs of focus_row give two down sounds and the Up gives one up sound; Up from row 0
  // hands the focus to the side menu's item 1.
  EXPECT_EQ(take_sounds(), (std::vector<std::string>{"common/launch_dnmenu1.wav", "common/launch_dnmenu1.wav",
                                                     "common/launch_upmenu1.wav"}));
}

// A default command that holds a quote and separators is bound as that very text: both
// arguments of "bind" are escaped, so nothing in the file runs as a command.
TEST_F(KeyboardTest, ResetBindsHostileDefaultsAsTextAndRunsNothingElse) {
  // Three pairs: k with a text holding quotes and ;quit;, a backslash pair, and e bound to +use.
  put(kDefaults, "\"k\" x\";quit;\"\n\"\\\\\" \"\\\\\"\n\"e\" \"+use\"\n");
  open();
  host::Engine().console.Clear();
  // Drains what opening queued, so only the reset's commands are compared.
  take_commands();
  // Item 1 of the side menu is the reset; it runs unbindall and then one bind per pair.
  screen().menu_exec(1);
  ASSERT_NE(Keys().Get('k'), nullptr);
  EXPECT_STREQ(Keys().Get('k'), "x\";quit;\"");
  EXPECT_FALSE(console_has("Unknown command \"quit\""));
  EXPECT_FALSE(console_has("cmd: quit"));
  EXPECT_STREQ(Keys().Get('e'), "+use");
  EXPECT_EQ(take_commands(), (std::vector<std::string>{"now unbindall", "now bind \"k\" \"x\\\";quit;\\\"\"",
                                                       "now bind \"\\\\\\\\\" \"\\\\\"", "now bind \"e\" \"+use\""}));
}

TEST_F(KeyboardTest, ResetSkipsDefaultsWithControlCharactersOrNulBytes) {
  // j's command holds a NUL and e's holds a newline, so both are skipped, while w and a around
  // them are bound.
  put(kDefaults, bytes("\"w\" \"+forward\"\n\"j\" \"+ju\0mp\"\n\"e\" \"+use\nquit\"\n\"a\" \"+moveleft\"\n"));
  open();
  screen().menu_exec(1);
  EXPECT_STREQ(Keys().Get('w'), "+forward");
  EXPECT_EQ(Keys().Get('j'), nullptr);
  EXPECT_EQ(Keys().Get('e'), nullptr);
  EXPECT_STREQ(Keys().Get('a'), "+moveleft");
  EXPECT_TRUE(console_has("a pair of \"gfx/shell/kb_def.lst\" holds a NUL byte and is skipped"));
  EXPECT_TRUE(console_has("the default binding of \"e\" holds a control character and is not made"));
  // The newline in e's text is never passed on, so quit does not run as a second line.
  EXPECT_FALSE(console_has("Unknown command \"quit\""));
}

TEST_F(KeyboardTest, ResetWithBrokenDefaultsLeavesWhatThePartsBeforeTheErrorBound) {
  struct Case {
    const char *name;
    std::string content;
    const char *line;
    std::vector<int> bound;
  };
  const Case cases[] = {
      {"NotUtf8",
       "\"w\" \"+forward\"\n\"a\" \"+left\xff\"\n",
       "file does not contain a valid UTF-8 data, \"gfx/shell/kb_def.lst\"",
       {}},
      {"OpenQuote",
       "\"w\" \"+forward\"\n\"a\" \"+left\n",
       "Failed to parse \"gfx/shell/kb_def.lst\": Invalid data",
       {'w'}},
      {"OddCount", "\"w\" \"+forward\"\n\"a\"\n", "Failed to parse \"gfx/shell/kb_def.lst\": Unexpected end", {'w'}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // z is bound before every case; the reset removes it in every case, so bound lists only what
    // the defaults bound before the error.
    Keys().Set('z', "+zoom");
    put(kDefaults, c.content);
    // A new Controls is pushed over the previous one in each case.
    open().menu_exec(1);
    EXPECT_TRUE(console_has(c.line));
    std::vector<int> bound;
    for (int key = 0; key < 256; ++key) {
      if (Keys().Get(key)) bound.push_back(key);
    }
    EXPECT_EQ(bound, c.bound);
  }
}

TEST_F(KeyboardTest, BrokenActionFilesGiveTheirErrorLineAndKeepTheRowsBefore) {
  struct Case {
    const char *name;
    std::string content;
    const char *line;
    size_t rows;
  };
  const Case cases[] = {
      {"NotUtf8", "\"+jump\" \"Jump\xff\"\n", "file does not contain a valid UTF-8 data, \"gfx/shell/kb_act.lst\"", 0},
      {"OpenQuote", "\"+jump\" \"Jump\"\n\"+duck\" \"Du", "Failed to parse \"gfx/shell/kb_act.lst\": Invalid data", 1},
      {"OddCount", "\"+jump\" \"Jump\"\n\"+duck\"", "Failed to parse \"gfx/shell/kb_act.lst\": Unexpected end", 1},
      {"NulByte", bytes("\"+ju\0mp\" \"Jump\"\n\"+duck\" \"Duck\""),
       "a pair of \"gfx/shell/kb_act.lst\" holds a NUL byte and is skipped", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    put(kActions, c.content);
    // Rows before the error are kept: NotUtf8 gives none, and the NUL-byte pair is skipped while
    // +duck after it still loads.
    EXPECT_EQ(open().table.items.size(), c.rows);
    EXPECT_TRUE(console_has(c.line));
    // Drawing shows that a partly loaded table can still be drawn.
    frame();
  }
  // The last case leaves only the +duck row.
  EXPECT_EQ(row(0).command, "+duck");
}

TEST_F(KeyboardTest, MissingFilesGiveAnEmptyTableAndNoDefaults) {
  show();
  redraw();
  // The root is changed after the main menu is built, so only the reads made by Controls fail.
  host::Engine().files.SetRoot("/nonexistent-game-folder");
  Keys().Set('w', "+forward");
  ui().push(std::make_unique<Controls>());
  EXPECT_TRUE(screen().table.items.empty());
  EXPECT_TRUE(console_has("failed to open \"gfx/shell/kb_act.lst\""));
  screen().menu_exec(1);
  EXPECT_TRUE(console_has("failed to open \"gfx/shell/kb_def.lst\""));
  // The reset still removes w even though no defaults could be read.
  EXPECT_EQ(Keys().Get('w'), nullptr);
  frame();
  // Failed reads leave no file buffer open.
  EXPECT_TRUE(host::Engine().file_buffers.Open() == 0);
}

TEST_F(KeyboardTest, AKeyNameThatDoesNotFitLeavesItsColumnEmpty) {
  Keys().Set('w', "+forward");
  Keys().Set('x', "+forward");
  show();
  redraw();
  // The name of x is made 128 characters long so it cannot fit; every other key keeps its real
  // name.
  menu::UiEngine::get().funcs.pfnKeynumToString = [](int key) -> const char * {
    static const std::string kLong(128, 'n');
    return key == 'x' ? kLong.c_str() : host::KeyName(key);
  };
  ui().push(std::make_unique<Controls>());
  // x (120) is the higher key and takes the first column, which stays empty because its name
  // failed; w goes to the second.
  EXPECT_EQ(row(1).first_key, "");
  EXPECT_EQ(row(1).second_key, "w");
  EXPECT_TRUE(console_has("failed to get string for key(120)"));
  focus_row(1);
  tap(kEnter);
  tap('x');
  // Capturing x fails because its name cannot be got, and the earlier binding of w is left in
  // place.
  EXPECT_TRUE(console_has("failed to bind key \"+forward\""));
  EXPECT_STREQ(Keys().Get('w'), "+forward");
}

}  // namespace
}  // namespace menu_test
