// The change-game screen over the engine's installed games: the running game marked, the
// size texts, the question before switching, and folder names that must stay one word of
// one command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "host/menu/installed_games.h"
#include "menu/screens/change_game.h"
#include "menu/ui/logger.h"
#include "tests/menu-games/games_fixture.h"

namespace menu_test {
namespace {

using menu::screens::ChangeGame;
using testing::ElementsAre;

class ChangeGameTest : public GamesFixture {
 protected:
  // Appends a record to the engine's installed games; snprintf cuts any text longer than its field
  // and always ends it with a NUL. Type and version are fixed, so only folder, title and size vary
  // between tests.
  static void install(const char *folder, const char *title, uint64_t size = 1024) {
    ui_gameinfo2_s &game = host::AddInstalledGame();
    std::snprintf(game.gamefolder, sizeof game.gamefolder, "%s", folder);
    std::snprintf(game.title, sizeof game.title, "%s", title);
    std::snprintf(game.type, sizeof game.type, "%s", "mod");
    std::snprintf(game.version, sizeof game.version, "%s", "1.1");
    game.size = size;
  }
  // Opened from the main menu: Change game is the item above Quit.
  ChangeGame &open() {
    show();
    redraw();
    // From the main menu, End reaches the last item, Quit, and Up the one above it, Change game.
    tap(kEnd);
    tap(kUp);
    tap(kEnter);
    EXPECT_EQ(ui().depth(), 2u);
    // The cast assumes the top screen is a ChangeGame; the depth check above is what ties that to
    // the keys just pressed.
    return *static_cast<ChangeGame *>(ui().top());
  }
};

TEST_F(ChangeGameTest, SizeTexts) {
  // Each step of 1024 moves up one unit and PiB is the last unit, so the largest value, 2^64 - 1,
  // shows as 16384 PiB. Anything below 1024, 1023 included, stays in plain bytes.
  const std::pair<uint64_t, const char *> cases[] = {
      {0, "0 B"},
      {512, "512 B"},
      {1023, "1023 B"},
      {1024, "1 KiB"},
      {1100, "1 KiB"},
      {1536, "1.5 KiB"},
      {1258291, "1.2 MiB"},
      {uint64_t{1} << 40, "1 TiB"},
      {uint64_t{3} << 30, "3 GiB"},
      {uint64_t{1} << 50, "1 PiB"},
      {~uint64_t{0}, "16384 PiB"},
  };
  // The byte count is printed with a failure so the failing case can be told apart.
  for (const auto &[bytes, text] : cases) EXPECT_EQ(menu::screens::size_text(bytes), text) << bytes;
}

TEST_F(ChangeGameTest, TheRunningGameComesFirstMarkedOnDarkGray) {
  // One game is installed, yet the table has two rows: the running game, valley, comes first
  // without being installed here.
  install("hills", "Hills", 1536);
  ChangeGame &games = open();
  ASSERT_EQ(games.table.items.size(), 2u);
  EXPECT_TRUE(games.table.items[0].current);
  EXPECT_EQ(games.table.items[0].folder, "valley");
  EXPECT_FALSE(games.table.items[1].current);
  // 1536 bytes is one and a half times 1024.
  EXPECT_EQ(games.table.items[1].size, "1.5 KiB");
  const auto rows = frame();
  EXPECT_TRUE(frame_has(rows, "Hills"));
  EXPECT_TRUE(frame_has(rows, "┌Change game"));
  // The running game's row, below the header, is dark gray from its "*" on; the next one
  // is not.
  const menu::kit::Rect area = games.table.area;
  // The row under the header starts one cell in from the table's left edge and one row down, and
  // spans all but one column of the width.
  const menu::kit::Rect running{static_cast<uint16_t>(area.x + 1), static_cast<uint16_t>(area.y + 1),
                                static_cast<uint16_t>(area.width - 1), 1};
  EXPECT_EQ(ui().terminal().buffer().cell(running.x, running.y)->symbol, "*");
  const auto [w, h] = ui().backend().cell_size_in_pixels();
  // More than three quarters of the row's pixels must be the dark gray, which leaves room for the
  // text drawn on the row.
  EXPECT_GT(count_colour(running, {98, 94, 76}), running.width * w * h * 3 / 4);
  menu::kit::Rect next = running;
  ++next.y;
  // The next row, the installed game, has none of that colour.
  EXPECT_EQ(count_colour(next, {98, 94, 76}), 0);
}

TEST_F(ChangeGameTest, OpensOnBackThenDownEntersTheTableAndTheRunningGameAsksNothing) {
  install("hills", "Hills");
  ChangeGame &games = open();
  // Focus starts on the back list with its first item selected and no row chosen in the table.
  EXPECT_EQ(games.focus, ChangeGame::Focus::MenuList);
  EXPECT_EQ(games.back_list.state.selected(), std::optional<size_t>(0));
  EXPECT_EQ(games.table.state.selected, std::nullopt);
  // Down moves focus into the table, selecting row 0 and clearing the back list's selection, so
  // the two never both show one.
  tap(kDown);
  EXPECT_EQ(games.focus, ChangeGame::Focus::Table);
  EXPECT_EQ(games.table.state.selected, std::optional<size_t>(0));
  EXPECT_EQ(games.back_list.state.selected(), std::nullopt);
  // The message that Enter on the running game only logs, instead of asking, is written at trace
  // level.
  menu::log::set_max_level(menu::log::Level::Trace);
  tap(kEnter);
  EXPECT_EQ(games.focus, ChangeGame::Focus::Table);
  EXPECT_TRUE(console_has("[^6TRACE ^7menu::menu::change_game] game already active"));
}

TEST_F(ChangeGameTest, CancellingKeepsTheRowAndConfirmingQueuesTheGameAndKeepsTheQuestion) {
  install("hills", "Hills");
  ChangeGame &games = open();
  // The first Down enters the table at row 0, the second reaches hills at row 1.
  tap(kDown);
  tap(kDown);
  tap(kEnter);
  EXPECT_EQ(games.focus, ChangeGame::Focus::ChangePrompt);
  EXPECT_TRUE(frame_has(frame(), "Do you want to change game?"));
  // Drops earlier sounds so the next check sees only the one the answer plays.
  take_sounds();
  // n closes the question, returns focus to the table with the same row selected and plays the
  // deny sound.
  tap('n');
  EXPECT_EQ(games.focus, ChangeGame::Focus::Table);
  EXPECT_EQ(games.table.state.selected, std::optional<size_t>(1));
  EXPECT_THAT(take_sounds(), ElementsAre("common/launch_deny2.wav"));
  tap(kEnter);
  // Drains what was queued so far, so only the command the answer queues is checked.
  take_commands();
  tap('y');
  // y queues a game command with the folder quoted, and the engine runs it. The question stays
  // open, so n closes it and Left then leaves the screen.
  EXPECT_THAT(take_commands(), ElementsAre("queued game \"hills\"\n"));
  EXPECT_TRUE(console_has("cmd: game [hills]"));
  EXPECT_EQ(games.focus, ChangeGame::Focus::ChangePrompt);
  tap('n');
  tap(kLeft);
  EXPECT_EQ(ui().depth(), 1u);
}

// A folder is a name on disk, which a download may have made: it reaches the engine as one
// quoted word, and one that cannot (a line feed) does not reach it at all.
TEST_F(ChangeGameTest, AFolderNameStaysOneWordOfOneCommand) {
  // If this folder went into the command unescaped, its quote would end the word and the
  // semicolons would start a quit command.
  install("x\";quit;\"", "Sly");
  install("line\nfeed", "Broken");
  ChangeGame &games = open();
  tap(kDown);
  tap(kDown);
  tap(kEnter);
  take_commands();
  host::Engine().console.Clear();
  tap('y');
  // Each quote is escaped with a backslash, so the engine parses one argument holding the whole
  // name and runs no quit.
  EXPECT_THAT(take_commands(), ElementsAre("queued game \"x\\\";quit;\\\"\"\n"));
  EXPECT_TRUE(console_has("cmd: game [x\";quit;\"]"));
  EXPECT_FALSE(console_has("cmd: quit"));
  tap('n');
  // After n the table is back on row 1, so Down reaches row 2, the folder with the line feed.
  tap(kDown);
  tap(kEnter);
  tap('y');
  // Nothing is queued for it; the console names the folder with the line feed written as \n, and
  // the question stays open.
  EXPECT_TRUE(take_commands().empty());
  EXPECT_TRUE(console_has("the game folder \"line\\nfeed\" holds a control character"));
  EXPECT_EQ(games.focus, ChangeGame::Focus::ChangePrompt);
}

TEST_F(ChangeGameTest, RecordTextsEndAtTheirFieldAndInvalidUtf8IsReplaced) {
  ui_gameinfo2_s &full = host::AddInstalledGame();
  // Fills every field up to its last byte with no NUL, so reading must stop at the field size: 64
  // for folder, title and type, 16 for version.
  std::memset(full.gamefolder, 'f', sizeof full.gamefolder);
  std::memset(full.title, 't', sizeof full.title);
  std::memset(full.version, 'v', sizeof full.version);
  std::memset(full.type, 'y', sizeof full.type);
  ui_gameinfo2_s &odd = host::AddInstalledGame();
  std::snprintf(odd.title, sizeof odd.title, "%s", "Bad\xff title");
  // Built directly rather than opened from the menu; the running game still comes first, then the
  // two records added here.
  ChangeGame games;
  ASSERT_EQ(games.table.items.size(), 3u);
  EXPECT_EQ(games.table.items[1].folder, std::string(64, 'f'));
  EXPECT_EQ(games.table.items[1].title, std::string(64, 't'));
  EXPECT_EQ(games.table.items[1].version, std::string(16, 'v'));
  EXPECT_EQ(games.table.items[1].type, std::string(64, 'y'));
  // The 0xff byte, not valid UTF-8, is replaced rather than dropped, and the rest of the title is
  // kept.
  EXPECT_EQ(games.table.items[2].title, "Bad\xEF\xBF\xBD title");
}

}  // namespace
}  // namespace menu_test
