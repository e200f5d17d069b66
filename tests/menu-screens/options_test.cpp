// The options screen and the simple settings screens opened from it, and the developers'
// test screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "menu/screens/config_menu.h"
#include "menu/screens/controls.h"
#include "menu/screens/main_menu.h"
#include "menu/screens/mouse_config.h"
#include "menu/screens/multiplayer_config.h"
#include "menu/screens/simple_settings.h"
#include "menu/screens/test_menu.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

using menu::screens::ConfigMenu;
using menu::screens::TestMenu;

// Opens screens the way a player does, through keys on the main menu, and checks which screen is
// on top.
class OptionsTest : public MenuFixture {
 protected:
  // The options screen, opened from the main menu with its hotkey.
  ConfigMenu &options() {
    // The menu is made active and drawn once before the hotkey is tapped.
    show();
    redraw();
    tap('o');
    return top<ConfigMenu>();
  }
  template <typename Screen>
  Screen &top() {
    // A wrong type is recorded as a non-fatal failure, and the test carries on.
    auto *screen = dynamic_cast<Screen *>(ui().top());
    if (screen == nullptr) ADD_FAILURE() << "the top screen is another one";
    return *screen;
  }
  template <typename Screen>
  bool on_top() {
    return dynamic_cast<Screen *>(ui().top()) != nullptr;
  }
};

// The options entries in order without developer mode; with developer set, "Touch buttons" goes
// just before Back.
const std::vector<std::string> kAreas = {"Keyboard", "Mouse", "Gamepad", "Game",    "Multiplayer",
                                         "Voice",    "Audio", "Video",   "Network", "Back"};

// The list is built when the screen opens, so the screen is closed with Escape and opened again
// after developer is set.
TEST_F(OptionsTest, ItemsFollowTheDeveloperLevelAtOpening) {
  EXPECT_EQ(options().list.items, kAreas);
  tap(kEscape);
  host::Engine().cvars.Set("developer", "1");
  std::vector<std::string> developer = kAreas;
  developer.insert(developer.end() - 1, "Touch buttons");
  EXPECT_EQ(options().list.items, developer);
  const auto rows = frame();
  EXPECT_TRUE(frame_has(rows, "┌Settings"));
  EXPECT_TRUE(frame_has(rows, "·Keyboard"));
  EXPECT_TRUE(frame_has(rows, "Change keyboard settings."));
}

// From index 2, 'k' only moves the selection up to 1 and opens nothing, so depth stays 2 (main
// menu plus options). 'b' picks Back and Escape also closes, each leaving depth 1.
TEST_F(OptionsTest, HotkeysOpenTheirScreensAndKMovesUp) {
  ConfigMenu &menu = options();
  menu.list.state.select(2);
  tap('k');
  EXPECT_EQ(menu.list.state.selected(), std::optional<size_t>(1)) << "k moves up; Keyboard's hotkey is e";
  EXPECT_EQ(ui().depth(), 2u);
  tap('e');
  EXPECT_TRUE(on_top<menu::screens::Controls>());
  tap(kEscape);
  ASSERT_TRUE(on_top<ConfigMenu>());
  tap('m');
  EXPECT_TRUE(on_top<menu::screens::MouseConfig>());
  tap(kEscape);
  tap('b');
  EXPECT_EQ(ui().depth(), 1u);
  options();
  tap(kEscape);
  EXPECT_EQ(ui().depth(), 1u);
}

TEST_F(OptionsTest, MultiplayerOpensItsScreen) {
  ConfigMenu &menu = options();
  // Index 4 of kAreas is Multiplayer.
  menu.list.state.select(4);
  tap(kEnter);
  EXPECT_FALSE(console_has("is not implemented yet"));
  EXPECT_NE(dynamic_cast<menu::screens::MultiplayerConfig *>(ui().top()), nullptr);
}

TEST_F(OptionsTest, TakesTheWholeWidthOfANarrowArea) {
  // Built and drawn directly, without the screen stack, into a 25-column area; the frame still
  // spans all 25 columns, with its top on row 5 and its bottom on row 24.
  ConfigMenu menu;
  menu::kit::Buffer buffer(menu::kit::Rect{0, 0, 25, 30});
  menu.draw(buffer.area(), buffer, {});
  const auto rows = buffer.dump();
  EXPECT_EQ(rows[5], "┌Settings───────────────┐");
  EXPECT_EQ(rows[24], "└───────────────────────┘");
}

// voice_modenable starts at 0; index 5 of kAreas is Voice. Down then Enter toggles the entry one
// below the first, and the variable reads 1 at once, with the screen still open.
TEST_F(OptionsTest, VoiceWritesItsSwitchAtOnce) {
  host::Engine().cvars.FullSet("voice_modenable", "0", 0);
  options().list.state.select(5);
  tap(kEnter);
  ASSERT_TRUE(on_top<menu::screens::VoiceConfig>());
  const auto rows = frame();
  EXPECT_TRUE(frame_has(rows, "┌Voice settings"));
  EXPECT_TRUE(frame_has(rows, "Enable voice"));
  EXPECT_TRUE(frame_has(rows, "* Uses Opus Codec."));
  tap(kDown);
  tap(kEnter);
  EXPECT_STREQ(host::Engine().cvars.GetString("voice_modenable"), "1");
}

TEST_F(OptionsTest, AudioListsItsEntries) {
  options();
  tap('a');
  ASSERT_TRUE(on_top<menu::screens::AudioConfig>());
  EXPECT_EQ(top<menu::screens::AudioConfig>().list.items.size(), 9u);
  EXPECT_TRUE(frame_has(frame(), "Sound effects volume"));
}

// GameConfig is built directly for each game folder: only the exact name "bmark" gets the second
// entry, and "bmarks" does not.
TEST_F(OptionsTest, GameSettingsHaveWeaponLagOnlyInBmark) {
  struct Case {
    const char *folder;
    size_t items;
  };
  for (const Case c : {Case{"valley", 1}, Case{"bmark", 2}, Case{"bmarks", 1}}) {
    SCOPED_TRACE(c.folder);
    // snprintf cuts the name to the engine's buffer and always ends it with a NUL.
    std::snprintf(host::MenuHost().game.gamefolder, sizeof host::MenuHost().game.gamefolder, "%s", c.folder);
    EXPECT_EQ(menu::screens::GameConfig().list.items.size(), c.items);
  }
}

TEST_F(OptionsTest, GameSettingsWithoutGameInformationShowBack) {
  options();
  // The menu's own copy of the extended table is changed, so GameConfig gets no game information
  // and lists only Back.
  ui_extendedfuncs_s &ext = menu::UiEngine::get().ext;
  ext.pfnGetGameInfo = [](int) -> ui_gameinfo2_s * { return nullptr; };
  EXPECT_EQ(menu::screens::GameConfig().list.items.size(), 1u);
}

class TestScreenTest : public OptionsTest {
 protected:
  // Opens Test from the main menu in developer mode, picking the entry by its text rather than its
  // index.
  TestMenu &test_screen() {
    host::Engine().cvars.Set("developer", "1");
    show();
    redraw();
    auto &main = *static_cast<menu::screens::MainMenu *>(ui().screen_at(0));
    const auto &items = main.list.items;
    // If "Test" is missing, find gives end(), and the index equals the list size.
    main.list.state.select(static_cast<size_t>(std::find(items.begin(), items.end(), "Test") - items.begin()));
    tap(kEnter);
    return top<TestMenu>();
  }
};

// Each redraw counts one more frame in the title; End then Up selects the entry before the last,
// and Enter there brings the count back to 1.
TEST_F(TestScreenTest, TitleCountsRedrawsAndResetStartsAgain) {
  test_screen();
  EXPECT_TRUE(frame_has(frame(), "┌Test (frame 1)"));
  EXPECT_TRUE(frame_has(frame(), "┌Test (frame 2)"));
  tap(kEnd);
  tap(kUp);  // Reset
  tap(kEnter);
  EXPECT_TRUE(frame_has(frame(), "┌Test (frame 1)"));
}

TEST_F(TestScreenTest, TestATypesIntoTheFieldUntilEscape) {
  TestMenu &screen = test_screen();
  // Drops the sounds of opening the screen, so the next take holds only the Enter.
  take_sounds();
  tap(kEnter);
  EXPECT_TRUE(screen.input_active);
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});
  tap('h'), tap('i');
  redraw();
  const auto [x, y] = cell_pixel(5, 5);
  move(x, y);
  // Moving the pointer over cell (5, 5) while typing leaves the selection on entry 0.
  EXPECT_EQ(screen.list.state.selected(), std::optional<size_t>(0)) << "the pointer selects nothing while typing";
  tap(kEscape);
  EXPECT_FALSE(screen.input_active);
  EXPECT_EQ(screen.input.text(), "hi");
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_deny2.wav"});
  // Escape ends typing but keeps the text and leaves the test screen open.
  EXPECT_EQ(ui().depth(), 2u);
  EXPECT_TRUE(frame_has(frame(), "hi"));
}

TEST_F(TestScreenTest, TestBAndTestCDoNothing) {
  TestMenu &screen = test_screen();
  // Cleared so that any line logged by these two entries would show.
  host::Engine().console.Clear();
  take_sounds();
  tap(kDown);
  tap(kEnter);
  tap(kDown);
  tap(kEnter);
  EXPECT_FALSE(screen.input_active);
  EXPECT_TRUE(host::Engine().console.Lines().empty());
  EXPECT_EQ(take_sounds(), (std::vector<std::string>{"common/launch_dnmenu1.wav", "common/launch_dnmenu1.wav"}));
}

}  // namespace
}  // namespace menu_test
