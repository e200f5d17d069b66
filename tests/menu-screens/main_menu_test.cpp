// The main menu: which items a game state shows, their hotkeys, starting a game through
// the difficulty popup, disconnecting, and the items whose screens do not exist yet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "menu/screens/main_menu.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

using menu::screens::MainMenu;

class MainMenuTest : public MenuFixture {
 protected:
  // Shown and drawn once: the main screen exists.
  MainMenu &main() {
    // An empty stack means no main screen yet; later calls reuse the one that exists.
    if (ui().depth() == 0) {
      show();
      redraw();
    }
    // Index 0 is the bottom of the stack, so this still finds the main menu when a popup or
    // another screen is on top.
    return *static_cast<MainMenu *>(ui().screen_at(0));
  }
  std::vector<std::string> items() {
    // The list is rebuilt from the game state when it is drawn, so the items are read after a
    // redraw.
    redraw();
    return main().list.items;
  }
  std::optional<std::string> selected() {
    const auto index = main().list.state.selected();
    // The selection can point past the end after the list shrinks; that case counts as nothing
    // selected.
    if (!index || *index >= main().list.items.size()) return std::nullopt;
    return main().list.items[*index];
  }
  static float cvar(const char *name) { return host::Engine().cvars.GetFloat(name); }
  // Selects the item and chooses it with Enter, the console cleared first; false when the
  // menu does not show it.
  bool choose(const std::string &item) {
    const auto all = items();
    const auto at = std::find(all.begin(), all.end(), item);
    if (at == all.end()) return false;
    main().list.state.select(static_cast<size_t>(at - all.begin()));
    // The console is cleared so later checks see only what the choice logged.
    host::Engine().console.Clear();
    tap(kEnter);
    return true;
  }
  // snprintf cuts the text to 63 bytes and always ends the 64-byte field with a NUL.
  void set_game_field(char (&field)[64], const char *text) { std::snprintf(field, sizeof field, "%s", text); }
};

// The items with no game running, developer off and a training map present.
const std::vector<std::string> kFresh = {
    "#Tavrun_GameMenu_NewGame", "#Tavrun_GameMenu_PlayDemo", "#Tavrun_TrainingRoom", "#Tavrun_GameMenu_LoadGame",
    "#Tavrun_GameMenu_Options", "Internet servers",          "LAN servers",          "#Tavrun_GameMenu_ChangeGame",
    "#Tavrun_GameMenu_Quit"};

TEST_F(MainMenuTest, FreshEngineShowsTheDefaultItemsWithNewGameSelected) {
  main();
  EXPECT_EQ(items(), kFresh);
  EXPECT_EQ(selected(), std::optional<std::string>("#Tavrun_GameMenu_NewGame"));
  const auto rows = frame();
  // The frame shows the translated texts; the dot marks the selected row, and Start a new game. is
  // the hint of the selected item.
  for (const char *text : {"·New game", "Play demo", "Training room", "Load game", "Options", "Internet servers",
                           "LAN servers", "Change game", "Quit", "┌Valley", "Start a new game."}) {
    EXPECT_TRUE(frame_has(rows, text)) << text;
  }
}

TEST_F(MainMenuTest, ItemsFollowTheGameState) {
  struct Case {
    const char *name;
    int in_game;
    int max_clients;
    int game_mode;
    std::vector<std::string> items;
  };
  // One player in a game adds Resume and Save; eight clients put Disconnect first and drop Save;
  // game mode 2 keeps only Resume, Options, the servers, Change game and Quit; game mode 1 drops
  // the server items.
  const Case cases[] = {
      {"SinglePlayerGame",
       1,
       1,
       0,
       {"#Tavrun_GameMenu_ResumeGame", "#Tavrun_GameMenu_NewGame", "#Tavrun_GameMenu_PlayDemo", "#Tavrun_TrainingRoom",
        "#Tavrun_GameMenu_LoadGame", "#Tavrun_GameMenu_SaveGame", "#Tavrun_GameMenu_Options", "Internet servers",
        "LAN servers", "#Tavrun_GameMenu_ChangeGame", "#Tavrun_GameMenu_Quit"}},
      {"MultiplayerGame",
       1,
       8,
       0,
       {"#Tavrun_GameMenu_Disconnect", "#Tavrun_GameMenu_ResumeGame", "#Tavrun_GameMenu_NewGame",
        "#Tavrun_GameMenu_PlayDemo", "#Tavrun_TrainingRoom", "#Tavrun_GameMenu_LoadGame", "#Tavrun_GameMenu_Options",
        "Internet servers", "LAN servers", "#Tavrun_GameMenu_ChangeGame", "#Tavrun_GameMenu_Quit"}},
      {"MultiplayerOnlyGame",
       1,
       1,
       2,
       {"#Tavrun_GameMenu_ResumeGame", "#Tavrun_GameMenu_Options", "Internet servers", "LAN servers",
        "#Tavrun_GameMenu_ChangeGame", "#Tavrun_GameMenu_Quit"}},
      {"SinglePlayerOnlyGame",
       0,
       1,
       1,
       {"#Tavrun_GameMenu_NewGame", "#Tavrun_GameMenu_PlayDemo", "#Tavrun_TrainingRoom", "#Tavrun_GameMenu_LoadGame",
        "#Tavrun_GameMenu_Options", "#Tavrun_GameMenu_ChangeGame", "#Tavrun_GameMenu_Quit"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // gamemode must be set before the screen is built, while in_game and maxClients are read when
    // it is drawn.
    host::MenuHost().game.gamemode = c.game_mode;  // read when the screen is built
    MainMenu screen;
    host::MenuHost().in_game = c.in_game;
    host::MenuHost().globals.maxClients = c.max_clients;
    menu::kit::Buffer buffer(menu::kit::Rect{0, 0, 80, 30});
    screen.draw(buffer.area(), buffer, {});
    EXPECT_EQ(screen.list.items, c.items);
  }
}

TEST_F(MainMenuTest, InAGameWithTheBackgroundMapRunningTheGameIsNotCounted) {
  host::MenuHost().in_game = 1;
  // With cl_background set, a running game does not count, and the fresh items are shown.
  host::Engine().cvars.Set("cl_background", "1");
  main();
  EXPECT_EQ(items(), kFresh);
}

TEST_F(MainMenuTest, DeveloperAddsConsoleAndTestAndKeepsTheSelection) {
  main();
  // Four Downs move from New game (index 0) to Options (index 4).
  tap(kDown), tap(kDown), tap(kDown), tap(kDown);
  ASSERT_EQ(selected(), std::optional<std::string>("#Tavrun_GameMenu_Options"));
  host::Engine().cvars.Set("developer", "1");
  const auto now = items();
  EXPECT_EQ(now.front(), "#Tavrun_Console");
  EXPECT_EQ(now[now.size() - 2], "Test");
  // The selection follows the item and not its index: Options moves from index 4 to 5 once Console
  // is added in front.
  EXPECT_EQ(selected(), std::optional<std::string>("#Tavrun_GameMenu_Options"));
}

TEST_F(MainMenuTest, SelectedItemThatGoesAwayLeavesNothingSelectedAndNoHint) {
  host::MenuHost().in_game = 1;
  main();
  items();
  ASSERT_EQ(selected(), std::optional<std::string>("#Tavrun_GameMenu_ResumeGame"));
  // Leaving the game removes Resume, so nothing is selected and neither the dot nor a hint is
  // drawn.
  host::MenuHost().in_game = 0;
  const auto rows = frame();
  EXPECT_EQ(selected(), std::nullopt);
  EXPECT_FALSE(frame_has(rows, "·"));
  EXPECT_FALSE(frame_has(rows, "Start a new game."));
}

TEST_F(MainMenuTest, TrainingNeedsItsOwnMap) {
  // Neither VALLEY01 nor an empty name gives a training item; tutorial does.
  for (const char *training : {"VALLEY01", ""}) {
    SCOPED_TRACE(training);
    set_game_field(host::MenuHost().game.trainmap, training);
    MainMenu screen;
    EXPECT_FALSE(screen.has_training);
  }
  set_game_field(host::MenuHost().game.trainmap, "tutorial");
  EXPECT_TRUE(MainMenu().has_training);
}

TEST_F(MainMenuTest, WithoutTrainingTDoesNothingEvenWithTest) {
  set_game_field(host::MenuHost().game.trainmap, "");
  host::Engine().cvars.Set("developer", "1");
  main();
  ASSERT_THAT(items(), ::testing::Contains("Test"));
  take_commands();
  host::Engine().console.Clear();
  // t is the training hotkey; without training it neither starts anything nor falls through to the
  // Test item.
  tap('t');
  EXPECT_TRUE(take_commands().empty());
  EXPECT_FALSE(console_has("is not implemented yet"));
}

TEST_F(MainMenuTest, TrainingStartsAtSkillOneWithoutAsking) {
  main();
  host::Engine().cvars.Set("skill", "3");
  take_commands();
  tap('t');
  // Training sets skill to 1 over the 3 set before, without a popup.
  EXPECT_EQ(cvar("skill"), 1.0f);
  EXPECT_EQ(take_commands(), (std::vector<std::string>{"music stop", "queued brakkun"}));
}

TEST_F(MainMenuTest, NewGameAsksTheDifficultyStartingOnMedium) {
  main();
  // deathmatch and maxplayers are set so the test can see that starting a game resets them for one
  // player.
  host::Engine().cvars.Set("deathmatch", "1");
  host::Engine().cvars.Set("maxplayers", "8");
  take_sounds();
  tap(kEnter);
  EXPECT_EQ(main().popup, MainMenu::Popup::DifficultyPopup);
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});
  const auto rows = frame();
  EXPECT_TRUE(frame_has(rows, "┌Difficulty"));
  EXPECT_TRUE(frame_has(rows, "·Medium"));
  take_commands();
  // Down from the starting Medium row moves to the row that sets skill 3.
  tap(kDown);
  tap(kEnter);
  EXPECT_EQ(cvar("skill"), 3.0f);
  EXPECT_EQ(cvar("deathmatch"), 0.0f);
  EXPECT_EQ(cvar("teamplay"), 0.0f);
  EXPECT_EQ(cvar("coop"), 0.0f);
  EXPECT_EQ(cvar("maxplayers"), 1.0f);
  EXPECT_EQ(cvar("pausable"), 1.0f);
  EXPECT_EQ(take_commands(), (std::vector<std::string>{"music stop", "queued newgame"}));
  EXPECT_EQ(main().popup, MainMenu::Popup::NoPopup);
}

TEST_F(MainMenuTest, DifficultyCancelAndEscapeStartNothing) {
  main();
  take_commands();
  for (const int key : {kEscape, kHome}) {
    tap(kEnter);
    if (key == kHome) {
      // Home then Enter picks Cancel; the other pass closes with Escape. Neither queues a command.
      tap(kHome);
      tap(kEnter);  // the Cancel row
    } else {
      tap(kEscape);
    }
    take_sounds();
    EXPECT_EQ(main().popup, MainMenu::Popup::NoPopup);
    EXPECT_TRUE(take_commands().empty());
  }
  tap(kEnter);
  take_sounds();
  tap(kEscape);
  // Escape in the popup plays the deny sound.
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_deny2.wav"});
}

TEST_F(MainMenuTest, PlayDemoAsksThenStartsTheDemoMap) {
  main();
  tap('p');
  ASSERT_EQ(main().popup, MainMenu::Popup::DifficultyPopup);
  take_commands();
  // The popup starts on Medium, so Enter alone gives skill 2 and the demo map.
  tap(kEnter);  // Medium
  EXPECT_EQ(cvar("skill"), 2.0f);
  EXPECT_EQ(take_commands(), (std::vector<std::string>{"music stop", "queued newgame demo01"}));
}

TEST_F(MainMenuTest, GamesWithoutDifficultyStartAtOnce) {
  // With GFL_NO_SKILLS, both n and p start at once with skill 1 and no popup.
  host::MenuHost().game.flags = GFL_NO_SKILLS;
  main();
  take_commands();
  tap('n');
  EXPECT_EQ(main().popup, MainMenu::Popup::NoPopup);
  EXPECT_EQ(cvar("skill"), 1.0f);
  EXPECT_EQ(take_commands(), (std::vector<std::string>{"music stop", "queued newgame"}));
  tap('p');
  EXPECT_EQ(take_commands(), (std::vector<std::string>{"music stop", "queued newgame demo01"}));
}

TEST_F(MainMenuTest, DemoMapThatWouldBreakTheCommandIsQuoted) {
  host::MenuHost().game.flags = GFL_NO_SKILLS;
  set_game_field(host::MenuHost().game.demomap, "demo;quit");
  main();
  take_commands();
  tap('p');
  // The semicolon would split the command, so the map name is quoted and stays one argument.
  EXPECT_EQ(take_commands(), (std::vector<std::string>{"music stop", "queued newgame \"demo;quit\""}));
  // A quote inside is escaped with a backslash, a plain path is left as it is, and a newline
  // cannot be quoted, so no word is made.
  EXPECT_EQ(menu::screens::command_word("a\"b"), "\"a\\\"b\"");
  EXPECT_EQ(menu::screens::command_word("maps/c1a0_x-2.bsp"), "maps/c1a0_x-2.bsp");
  EXPECT_EQ(menu::screens::command_word("demo\nquit"), std::nullopt);
}

TEST_F(MainMenuTest, DisconnectAsksFirst) {
  host::MenuHost().in_game = 1;
  // Four clients in a game give the multiplayer list with Disconnect first.
  host::MenuHost().globals.maxClients = 4;
  main();
  items();
  tap(kDown);
  // The selection moves off Disconnect first, yet the d hotkey still opens the question.
  tap('d');
  ASSERT_EQ(main().popup, MainMenu::Popup::DisconnectPopup);
  EXPECT_TRUE(frame_has(frame(), "Do you want to disconnect?"));
  take_commands();
  take_sounds();
  tap('n');
  EXPECT_EQ(main().popup, MainMenu::Popup::NoPopup);
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select1.wav"});
  EXPECT_TRUE(take_commands().empty());
  tap('d');
  tap('y');
  EXPECT_EQ(take_commands(), std::vector<std::string>{"queued disconnect"});
  // After the disconnect is queued, the selection is back at index 0.
  EXPECT_EQ(main().list.state.selected(), std::optional<size_t>(0));
}

TEST_F(MainMenuTest, ResumeHidesAndConsoleGivesTheKeysToTheConsole) {
  host::MenuHost().in_game = 1;
  host::Engine().cvars.Set("developer", "1");
  main();
  items();
  // r resumes and hides the menu; after it is shown again, c (present because developer is on)
  // hides it and gives the keys to the console.
  tap('r');
  EXPECT_EQ(funcs.is_visible(), 0);
  show();
  tap('c');
  EXPECT_EQ(funcs.is_visible(), 0);
  EXPECT_EQ(host::MenuHost().key_dest, KEY_CONSOLE);
}

TEST_F(MainMenuTest, ItemsWithTheirScreenOpenIt) {
  host::Engine().cvars.Set("developer", "1");
  main();
  // Each item opens its screen at depth 2, and Escape returns to the main menu alone.
  for (const char *item : {"#Tavrun_GameMenu_Options", "Test", "Internet servers", "LAN servers"}) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(choose(item));
    EXPECT_EQ(ui().depth(), 2u);
    EXPECT_FALSE(console_has("is not implemented yet"));
    tap(kEscape);
    EXPECT_EQ(ui().depth(), 1u);
  }
}

TEST_F(MainMenuTest, QuitAsksThenQuits) {
  main();
  tap('q');
  EXPECT_TRUE(ui().quit_popup_shown());
  take_commands();
  tap('y');
  // y at the quit question empties the whole stack and queues quit.
  EXPECT_EQ(ui().depth(), 0u);
  EXPECT_EQ(take_commands(), std::vector<std::string>{"queued quit"});
}

TEST_F(MainMenuTest, PointerSelectsTheRowUnderIt) {
  main();
  redraw();
  const menu::kit::Rect area = main().list.area;
  // The fourth row of the list area holds Load game, index 3 of the fresh items; moving the
  // pointer there selects it.
  const auto [x, y] = cell_pixel(area.x + 2, area.y + 3);
  move(x, y);
  EXPECT_EQ(selected(), std::optional<std::string>("#Tavrun_GameMenu_LoadGame"));
  // Press at 2.0 and release at 2.1 make a click, which opens the saved games over the main menu.
  at(2.0);
  press(kMouse1);
  at(2.1);
  release(kMouse1);
  EXPECT_EQ(ui().depth(), 2u) << "the click opened the saved games";
}

TEST_F(MainMenuTest, TitleThatIsNotUtf8ShowsInTheTrainingHint) {
  set_game_field(host::MenuHost().game.title, "Val\xffley");
  MainMenu screen;
  // The 0xff byte makes the hint show <invalid utf8>, while the title replaces the byte with
  // U+FFFD.
  EXPECT_EQ(screen.training_hint, "Learn how to play <invalid utf8>.");
  EXPECT_EQ(screen.title, "Val\xEF\xBF\xBDley");
}

}  // namespace
}  // namespace menu_test
