// The server browsers opened from the main menu over the stand-in engine's server lists:
// the queries of each tab, the answers and placeholders, sorting, joining with and without
// a password, the favourites dialog and mark, the focus moves, and the hostile answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/menu/server_generator.h"
#include "host/menu/menu_library.h"
#include "tests/menu-screens/browser_fixture.h"

namespace menu_test {
namespace {

using menu::screens::Browser;
using menu::screens::BrowserFocus;

// The favourites file in the game folder that the browser reads and writes.
constexpr const char *kFavorites = "favorite_servers.lst";

// Adds checks on the host's recorded commands and sounds, row lookups, typing and clicking to the
// browser fixture.
class BrowserTest : public BrowserFixture {
 protected:
  // Looks for an exact match in a copy of the host's recorded commands.
  bool sent(const std::string &command) {
    const auto commands = host::MenuHost().commands;
    return std::find(commands.begin(), commands.end(), command) != commands.end();
  }
  bool played(const std::string &sound) {
    const auto sounds = host::MenuHost().sounds;
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
  }
  BrowserFocus::Kind focus() { return browser().focus.get().kind; }
  // The row of the host name; the table's row count when there is none.
  size_t row_of(const std::string &host) {
    const auto all = hosts();
    return static_cast<size_t>(std::find(all.begin(), all.end(), host) - all.begin());
  }
  void type(const std::string &text) {
    // Each byte is tapped as its unsigned value, so bytes above 0x7F do not become negative key
    // codes.
    for (const char c : text) tap(static_cast<unsigned char>(c));
  }
  void click(int col, int row) {
    const auto [x, y] = cell_pixel(col, row);
    move(x, y);
    press(kMouse1);
    release(kMouse1);
  }
  // The text colour of a row's name cell.
  menu::kit::Color name_color(size_t row) {
    // header_rects[1] is the name column; its x picks the cell.
    const menu::kit::Rect name = browser().header_rects[1];
    // The row is shifted by the scroll offset and placed one line below the table's first line.
    // For example, table y 4, row 3 and offset 1 give 4 + 1 + 3 - 1 = 7.
    const uint16_t y = static_cast<uint16_t>(browser().table_area.y + 1 + row - browser().table_state.offset);
    return ui().terminal().buffer().cell(name.x, y)->fg;
  }
  // The Internet browser with servers A and B answered, in that order.
  void two_answered() {
    server("10.0.0.1:27015", "\\host\\A", 10);
    server("10.0.0.2:27015", "\\host\\B", 20);
    open_internet();
    // 0.05 s is later than both the 10 ms and the 20 ms delays, so both answers arrive on this
    // frame.
    arrive(0.05);
  }
  // From the main menu to the Favorite tab.
  Browser &open_favorites() {
    // Up from the table reaches the tab bar, and Right moves from Direct to Favorite.
    open_internet();
    tap(kUp);
    tap(kRight);
    return browser();
  }
};

TEST_F(BrowserTest, DirectAndNatAskForInternetServersWithTheirNatChoice) {
  open_internet();
  EXPECT_TRUE(sent("queued internetservers"));
  // The Direct tab asks with cl_nat 0 and the NAT tab with cl_nat 1.
  EXPECT_TRUE(console_has("internetservers with cl_nat 0"));
  tap(kUp);
  ASSERT_EQ(focus(), BrowserFocus::Tabs);
  take_commands();
  tap(kRight);  // Favorite without favourites: nothing is sent
  EXPECT_EQ(browser().tab, Browser::Favorite);
  EXPECT_EQ(take_commands(), std::vector<std::string>{});
  EXPECT_TRUE(browser().servers.empty());
  tap(kRight);
  EXPECT_EQ(browser().tab, Browser::Nat);
  EXPECT_TRUE(sent("queued internetservers"));
  EXPECT_TRUE(console_has("internetservers with cl_nat 1"));
  // Without a favourites file: said once, and nothing is written when nothing changed.
  EXPECT_TRUE(console_has("[^1ERROR ^7menu::menu::browser] failed to load, file \"favorite_servers.lst\""));
  // Escape closes the browser; the favourites were unchanged, so no file is written.
  tap(kEscape);
  EXPECT_EQ(ui().depth(), 1u);
  EXPECT_FALSE(exists(kFavorites));
}

TEST_F(BrowserTest, LanBrowserAsksForLocalServers) {
  // Set to 1 so the log shows the LAN query still uses cl_nat 0.
  host::Engine().cvars.Set("cl_nat", "1");
  open_lan();
  EXPECT_TRUE(sent("queued localservers"));
  EXPECT_TRUE(console_has("localservers with cl_nat 0"));
  EXPECT_TRUE(console_has("cmd: localservers"));
}

TEST_F(BrowserTest, FavouritesShowAsDarkGrayPlaceholdersUntilTheyAnswer) {
  // Each line holds an address and the protocol that the query passes on.
  write(kFavorites, "10.0.0.1:27015 49\n10.0.0.2:27015 td\n");
  server("10.0.0.1:27015", "\\host\\Fav One\\numcl\\3\\maxcl\\8", 45);
  at(10.0);
  open_favorites();
  // Each favourite is queried with its own protocol as the second argument.
  EXPECT_TRUE(sent("queued ui_queryserver \"10.0.0.1:27015\" \"49\""));
  EXPECT_TRUE(sent("queued ui_queryserver \"10.0.0.2:27015\" \"td\""));
  EXPECT_TRUE(console_has("cmd: ui_queryserver [10.0.0.1:27015] [49]"));
  auto rows = frame();
  ASSERT_EQ(hosts(), (std::vector<std::string>{"10.0.0.1:27015", "10.0.0.2:27015"}));
  EXPECT_TRUE(frame_has(rows, "* 10.0.0.1:27015"));
  // A placeholder's ping is shown as "999s".
  EXPECT_TRUE(frame_has(rows, "999s"));
  EXPECT_EQ(name_color(0), menu::kit::Color::DarkGray);

  // The query went out at 10.0 s and the answer was drawn at 10.0455 s, so the measured 45.5 ms is
  // shown as "46ms".
  arrive(10.0455);
  rows = frame();
  EXPECT_EQ(hosts(), (std::vector<std::string>{"Fav One", "10.0.0.2:27015"}));
  EXPECT_FALSE(browser().servers[0].pending);
  EXPECT_TRUE(browser().servers[0].favorite);
  EXPECT_TRUE(frame_has(rows, "46ms"));
  EXPECT_EQ(name_color(0), menu::kit::Color::White);
  // The answered row turns white, while the unanswered favourite stays dark gray.
  EXPECT_EQ(name_color(1), menu::kit::Color::DarkGray);
}

TEST_F(BrowserTest, FavoriteTabDropsOtherServersDirectListsThemWithTheirMark) {
  write(kFavorites, "10.0.0.1:27015 49\n");
  server("10.0.0.1:27015", "\\host\\Fav", 10);
  server("10.0.0.9:27015", "\\host\\Stranger", 20);
  open_internet();
  arrive(0.05);
  ASSERT_EQ(hosts(), (std::vector<std::string>{"Fav", "Stranger"}));
  EXPECT_TRUE(browser().servers[0].favorite);
  EXPECT_FALSE(browser().servers[1].favorite);
  // A favourite is marked with "* " before its name.
  EXPECT_TRUE(frame_has(frame(), "* Fav"));

  tap(kUp);
  tap(kRight);
  // An answer from an address that is not a favourite is dropped on the Favorite tab, which lists
  // only its own placeholder.
  host::MenuAddServerToList(address("10.0.0.9:27015"), "\\host\\Stranger");
  EXPECT_EQ(hosts(), std::vector<std::string>{"10.0.0.1:27015"});
}

TEST_F(BrowserTest, SecondAnswerFromAnAddressReplacesTheRowAndKeepsItsMark) {
  server("10.0.0.1:27015", "\\host\\Old\\numcl\\1\\maxcl\\8", 10);
  open_internet();
  arrive(0.01);
  // 'f' marks the selected row, which is row 0.
  tap('f');
  ASSERT_TRUE(browser().servers[0].favorite);
  at(0.5);
  host::MenuAddServerToList(address("10.0.0.1:27015"), "\\host\\New\\numcl\\2\\maxcl\\8");
  ASSERT_EQ(hosts(), std::vector<std::string>{"New"});
  EXPECT_EQ(browser().servers[0].info.numcl, 2u);
  EXPECT_TRUE(browser().servers[0].favorite);
  // The ping is measured from the query to the second answer, 0.5 s, which is shown as "500ms".
  EXPECT_EQ(menu::duration_text(browser().servers[0].ping), "500ms");
}

TEST_F(BrowserTest, FirstAnswerSelectsRowZeroOnlyWhileTheTableHasTheKeys) {
  server("10.0.0.1:27015", "\\host\\One", 10);
  open_internet();
  browser().table_state.selected.reset();
  arrive(0.01);
  // The first answer selects row 0 because the table holds focus.
  EXPECT_EQ(browser().table_state.selected, std::optional<size_t>(0));

  tap('r');  // Refresh
  tap(kLeft);
  ASSERT_EQ(focus(), BrowserFocus::Menu);
  browser().table_state.selected.reset();
  // With focus on the side menu, the answer after the refresh leaves the selection empty.
  arrive(0.03);
  EXPECT_EQ(browser().table_state.selected, std::nullopt);
}

TEST_F(BrowserTest, PlayersSortFullestFirstThenEmptiestAndEqualRowsKeepTheirOrder) {
  server("10.0.0.1:27015", "\\host\\A\\numcl\\5\\maxcl\\16", 10);
  server("10.0.0.2:27015", "\\host\\B\\numcl\\12\\maxcl\\16", 20);
  server("10.0.0.3:27015", "\\host\\C\\numcl\\0\\maxcl\\16", 30);
  server("10.0.0.4:27015", "\\host\\D\\numcl\\12\\maxcl\\12", 40);
  open_internet();
  arrive(0.05);
  tap('o');
  ASSERT_EQ(focus(), BrowserFocus::Sort);
  // The sort popup opens on the current column, ping, at index 1; one Down selects the players
  // entry.
  EXPECT_EQ(browser().sort_popup.list.state.selected(), std::optional<size_t>(1));  // the current column, ping
  tap(kDown);
  tap(kEnter);
  EXPECT_EQ(focus(), BrowserFocus::Table);
  auto rows = frame();
  // The order goes by player count alone: B (12 of 16) and D (12 of 12) tie and keep their answer
  // order, followed by A with 5 and C with 0.
  EXPECT_EQ(hosts(), (std::vector<std::string>{"B", "D", "A", "C"}));
  EXPECT_TRUE(frame_has(rows, "↓Player"));  // the label clipped to the column's 7 cells

  tap('o');
  tap(kEnter);  // the same column again
  rows = frame();
  // Choosing the same column reverses the order, yet the tied B and D still keep their order, and
  // the selection goes back to row 0.
  EXPECT_EQ(hosts(), (std::vector<std::string>{"C", "A", "B", "D"}));
  EXPECT_TRUE(frame_has(rows, "↑Player"));
  EXPECT_EQ(browser().table_state.selected, std::optional<size_t>(0));
}

TEST_F(BrowserTest, PlaceholdersSortLastByPingAndFirstByName) {
  write(kFavorites, "10.0.0.1:27015 49\n10.0.0.2:27015 49\n");
  server("10.0.0.2:27015", "\\host\\Answered", 10);
  open_favorites();
  arrive(0.02);
  redraw();
  // By ping, the unanswered placeholder comes after the answered row.
  EXPECT_EQ(hosts(), (std::vector<std::string>{"Answered", "10.0.0.1:27015"}));
  browser().choose_sort_column(Browser::ByName);
  redraw();
  // By name, the placeholder, whose name is its address text, comes first.
  EXPECT_EQ(hosts(), (std::vector<std::string>{"10.0.0.1:27015", "Answered"}));
}

TEST_F(BrowserTest, HeaderClicksSortExceptOnTheMarkAndPasswordColumns) {
  server("10.0.0.1:27015", "\\host\\A", 10);
  open_internet();
  arrive(0.01);
  struct Case {
    size_t header;
    uint8_t column;
    bool reverse;
  };
  // The mark and password headers (0 and 3) leave the column and direction unchanged. Clicking
  // players (4) twice reverses the order, and moving on to name, map or ping starts unreversed.
  const Case cases[] = {{0, Browser::ByPing, false},   {3, Browser::ByPing, false}, {4, Browser::ByPlayers, false},
                        {4, Browser::ByPlayers, true}, {1, Browser::ByName, false}, {2, Browser::ByMap, false},
                        {5, Browser::ByPing, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.header);
    const menu::kit::Rect cell = browser().header_rects[c.header];
    click(cell.x, cell.y);
    EXPECT_EQ(browser().sort_column, c.column);
    EXPECT_EQ(browser().reverse, c.reverse);
    // Redrawing between clicks makes the next header rect come from a fresh frame.
    redraw();
  }
  // No header click closed the browser.
  EXPECT_EQ(ui().depth(), 2u);
}

TEST_F(BrowserTest, PasswordServerAsksFirstCancelReturnsAndConfirmJoins) {
  server("10.0.0.1:27015", "\\host\\Locked\\password\\1", 10);
  open_internet();
  arrive(0.01);
  take_sounds();
  tap(kEnter);
  ASSERT_EQ(focus(), BrowserFocus::Password);
  // The password popup grabs the input while it is open.
  EXPECT_TRUE(ui().grab());
  EXPECT_TRUE(played("common/launch_select2.wav"));
  EXPECT_TRUE(frame_has(frame(), "Password:"));
  type("typo");
  tap(kEscape);
  EXPECT_EQ(focus(), BrowserFocus::Table);
  EXPECT_FALSE(ui().grab());
  EXPECT_TRUE(played("common/launch_deny2.wav"));

  tap(kEnter);  // what was typed before is not offered again
  // Cancelling empties the input, so the earlier "typo" is gone.
  EXPECT_EQ(browser().password_popup.input.text(), "");
  type("s3c;q");
  // The five typed characters are drawn as five asterisks.
  EXPECT_TRUE(frame_has(frame(), "*****"));
  tap(kEnter);
  // The password, semicolon included, goes into the cvar as typed; the join command carries only
  // the address.
  EXPECT_EQ(host::Engine().cvars.GetString("password"), std::string("s3c;q"));
  EXPECT_TRUE(sent("join 10.0.0.1:27015"));
  EXPECT_EQ(ui().depth(), 1u);
  EXPECT_FALSE(ui().grab());
}

TEST_F(BrowserTest, JoiningSetsAnEmptyPasswordAndUsesTheServersProtocol) {
  server("10.0.0.1:27015", "\\host\\Current", 10);
  server("10.0.0.2:27015", "\\host\\Older\\p\\49", 20);
  server("10.0.0.3:27015", "\\host\\Oldest\\td\\1", 30);
  struct Case {
    const char *host;
    const char *record;
    const char *console;
  };
  // A server without a protocol key is joined directly. "p" 49 and "td" are connected through a
  // queued connect that names the protocol.
  const Case cases[] = {{"Current", "join 10.0.0.1:27015", nullptr},
                        {"Older", "queued connect 10.0.0.2:27015 49", "cmd: connect [10.0.0.2:27015] [49]"},
                        {"Oldest", "queued connect 10.0.0.3:27015 td", "cmd: connect [10.0.0.3:27015] [td]"}};
  double now = 0.0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.host);
    // A leftover value that the join must clear to the empty string.
    host::Engine().cvars.Set("password", "left over");
    at(now);
    // Only the first pass builds the menu; after a join the main menu remains, and 'i' opens the
    // browser again.
    if (ui().depth() == 0) {
      open_internet();
    } else {
      tap('i');
    }
    // Each pass moves the clock on by a full second, past every answer's delay.
    arrive(now += 1.0);
    browser().table_state.selected = row_of(c.host);
    take_commands();
    tap(kEnter);
    EXPECT_EQ(host::Engine().cvars.GetString("password"), std::string());
    EXPECT_TRUE(sent(c.record));
    if (c.console != nullptr) {
      EXPECT_TRUE(console_has(c.console));
    }
    EXPECT_EQ(ui().depth(), 1u);
  }
}

TEST_F(BrowserTest, TypedAddressWithoutPortIsSavedOnPort27015WithTheChosenProtocol) {
  open_internet();
  take_sounds();
  tap('a');
  ASSERT_EQ(focus(), BrowserFocus::AddFavorite);
  type("10.0.0.1");
  tap(kEnter);
  ASSERT_TRUE(browser().focus.get().protocol_popup);
  // The protocol popup starts at index 1; one Down picks the next entry, which the file records as
  // "td".
  EXPECT_EQ(browser().protocol_popup.list.state.selected(), std::optional<size_t>(1));
  tap(kDown);
  tap(kEnter);
  EXPECT_EQ(focus(), BrowserFocus::Table);
  EXPECT_EQ(take_sounds().back(), "common/launch_select2.wav");
  // Favourites are written only when the browser closes.
  EXPECT_FALSE(exists(kFavorites));
  tap(kEscape);
  EXPECT_EQ(ui().depth(), 1u);
  // The address had no port, so it is saved on 27015.
  EXPECT_EQ(read(kFavorites), "10.0.0.1:27015 td\n");
}

TEST_F(BrowserTest, AddressAlreadySavedIsDeniedAndChangesNothing) {
  write(kFavorites, "10.0.0.1:27015 49\n");
  open_favorites();
  take_commands();
  tap('a');
  type("10.0.0.1:27015");
  tap(kEnter);
  take_sounds();
  // The second Enter confirms the protocol. The address is already saved, so only the refusal
  // sound plays and no query is sent.
  tap(kEnter);
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select1.wav"});
  EXPECT_EQ(hosts().size(), 1u);
  EXPECT_TRUE(take_commands().empty());
  tap(kEscape);
  tap(kEscape);
  // After leaving, the file holds only the original line.
  EXPECT_EQ(read(kFavorites), "10.0.0.1:27015 49\n");
}

TEST_F(BrowserTest, NewFavouriteOnTheFavoriteTabIsQueriedAtOnce) {
  open_favorites();
  take_commands();
  tap('a');
  type("10.0.0.7:27020");
  tap(kEnter);
  // The popup's preselected protocol is kept, which the query shows as "49".
  tap(kEnter);
  EXPECT_EQ(hosts(), std::vector<std::string>{"10.0.0.7:27020"});
  // A new favourite appears at once as a pending placeholder.
  EXPECT_TRUE(browser().servers[0].pending);
  EXPECT_TRUE(sent("queued ui_queryserver \"10.0.0.7:27020\" \"49\""));
}

TEST_F(BrowserTest, RejectedAddressIsLoggedAndDenied) {
  open_internet();
  tap('a');
  type("bogus\"x");
  take_sounds();
  tap(kEnter);
  // The rejected text is logged with its quote escaped.
  EXPECT_TRUE(console_has("[^1ERROR ^7menu::menu::browser] invalid server address \"bogus\\\"x\""));
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select1.wav"});
  EXPECT_EQ(focus(), BrowserFocus::Table);
}

TEST_F(BrowserTest, FMarksAndUnmarksTheSelectedRowExceptOnNat) {
  server("10.0.0.1:27015", "\\host\\A\\p\\49", 10);
  open_internet();
  arrive(0.01);
  take_sounds();
  tap('f');
  EXPECT_TRUE(browser().servers[0].favorite);
  EXPECT_TRUE(browser().saved.contains(address("10.0.0.1:27015")));
  EXPECT_EQ(browser().saved.servers[0].protocol, menu::Protocol::P49);
  tap('f');
  EXPECT_FALSE(browser().servers[0].favorite);
  EXPECT_TRUE(browser().saved.servers.empty());
  // Marking and unmarking make no sound.
  EXPECT_TRUE(take_sounds().empty());

  browser().table_state.selected.reset();
  tap('f');
  // Without a selected row, 'f' changes nothing.
  EXPECT_TRUE(browser().saved.servers.empty());

  tap(kUp);
  tap(kRight);
  tap(kRight);
  ASSERT_EQ(browser().tab, Browser::Nat);
  arrive(0.5);
  // Down from the tab bar enters the table at row 0.
  tap(kDown);
  tap('f');
  // On the NAT tab, 'f' leaves both the row and the saved list unchanged.
  EXPECT_FALSE(browser().servers[0].favorite);
  EXPECT_TRUE(browser().saved.servers.empty());
}

TEST_F(BrowserTest, LanBrowserHasNoFavouritesTabsOrFavouriteDialog) {
  server("192.168.0.2:27015", "\\host\\Lan", 10, true);
  open_lan();
  arrive(0.01);
  ASSERT_EQ(hosts(), std::vector<std::string>{"Lan"});
  tap('f');
  EXPECT_FALSE(browser().servers[0].favorite);
  tap('a');
  EXPECT_EQ(focus(), BrowserFocus::Table);
  // The LAN browser has no tab bar to move to, so Up on the first row keeps the table focus.
  tap(kUp);  // on the first row: nothing
  EXPECT_EQ(focus(), BrowserFocus::Table);
  EXPECT_EQ(browser().table_state.selected, std::optional<size_t>(0));
  tap(kTab);
  // Tab does not move away from Direct here.
  EXPECT_EQ(browser().tab, Browser::Direct);
  EXPECT_FALSE(frame_has(frame(), "Favorite"));
  tap(kEscape);
  EXPECT_FALSE(exists(kFavorites));
}

TEST_F(BrowserTest, UpOnTheFirstRowMovesToTheTabBar) {
  two_answered();
  tap(kDown);
  tap(kUp);
  EXPECT_EQ(focus(), BrowserFocus::Table);
  EXPECT_EQ(browser().table_state.selected, std::optional<size_t>(0));
  take_sounds();
  tap(kUp);
  EXPECT_EQ(focus(), BrowserFocus::Tabs);
  EXPECT_EQ(browser().table_state.selected, std::nullopt);
  // Moving to the tab bar by key plays this sound, and the selected row is cleared.
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_dnmenu1.wav"});
  tap(kDown);
  EXPECT_EQ(focus(), BrowserFocus::Table);
  EXPECT_EQ(browser().table_state.selected, std::optional<size_t>(0));
}

TEST_F(BrowserTest, LeftGoesToTheSideMenuAndBringsBackItsEarlierSelection) {
  open_internet();
  tap(kLeft);
  EXPECT_EQ(focus(), BrowserFocus::Menu);
  // The side menu starts on its first entry the first time it takes focus.
  EXPECT_EQ(browser().menu.state.selected(), std::optional<size_t>(0));
  tap(kDown);
  tap(kDown);
  tap(kRight);
  EXPECT_EQ(focus(), BrowserFocus::Table);
  EXPECT_EQ(browser().menu.state.selected(), std::nullopt);
  tap(kLeft);
  EXPECT_EQ(focus(), BrowserFocus::Menu);
  // The side menu remembers index 2 and selects it again on return.
  EXPECT_EQ(browser().menu.state.selected(), std::optional<size_t>(2));
}

TEST_F(BrowserTest, ChoosingTheCurrentTabAgainQueriesNothing) {
  open_internet();
  redraw();
  tap(kUp);
  take_commands();
  tap(kLeft);  // already on Direct
  const menu::kit::Rect direct = browser().tab_rects[0].second;
  // Clicking the tab that is already active sends no query either.
  click(direct.x + 1, direct.y);
  EXPECT_TRUE(take_commands().empty());
  // These two steps go to Favorite and then NAT, and the next line drains what they sent.
  tap(kRight), tap(kRight);
  take_commands();
  tap(kRight);  // already on NAT
  EXPECT_TRUE(take_commands().empty());
  EXPECT_EQ(browser().tab, Browser::Nat);
}

TEST_F(BrowserTest, ScrollingDownStopsWhenTheLastRowReachesTheBottom) {
  for (int i = 1; i <= 100; ++i) server("10.0.1." + std::to_string(i) + ":27015", "\\host\\S" + std::to_string(i), 10);
  open_internet();
  arrive(0.01);
  redraw();
  const size_t height = browser().table_area.height;
  browser().table_state.selected.reset();  // a selection would pull the view back to it
  for (int i = 0; i < 200; ++i) tap(kWheelDown);
  // The table's first line is not a row, so height - 1 rows show at a time; for example, height 21
  // shows 20 rows, and offset 80 shows rows 80 to 99 with the last row at the bottom.
  EXPECT_EQ(browser().table_state.offset, 100 - (height - 1));
  redraw();
  // A redraw does not move the offset any further.
  EXPECT_EQ(browser().table_state.offset, 100 - (height - 1));
}

TEST_F(BrowserTest, PointerOverARowTakesTheKeysAndOverATabTakesThemToTheBar) {
  two_answered();
  tap(kLeft);
  const menu::kit::Rect table = browser().table_area;
  // table.y + 2 is the second row, because the table's first line is not a row.
  auto [x, y] = cell_pixel(table.x + 5, table.y + 2);
  move(x, y);
  EXPECT_EQ(focus(), BrowserFocus::Table);
  EXPECT_EQ(browser().table_state.selected, std::optional<size_t>(1));
  EXPECT_EQ(browser().menu.state.selected(), std::nullopt);
  const menu::kit::Rect favorite = browser().tab_rects[1].second;
  std::tie(x, y) = cell_pixel(favorite.x + 2, favorite.y);
  take_sounds();
  move(x, y);
  EXPECT_EQ(focus(), BrowserFocus::Tabs);
  EXPECT_EQ(browser().table_state.selected, std::nullopt);
  // Unlike moving there by key, pointing at the tab bar plays no sound.
  EXPECT_TRUE(take_sounds().empty());
}

TEST_F(BrowserTest, HidingTheMenuReturnsTheKeysToTheTableSilently) {
  server("10.0.0.1:27015", "\\host\\Locked\\password\\1", 10);
  open_internet();
  arrive(0.01);
  tap(kEnter);
  ASSERT_EQ(focus(), BrowserFocus::Password);
  take_sounds();
  host::MenuSetActive(false);
  // Hiding the menu closes the password popup and gives focus back to the table without a sound.
  EXPECT_EQ(focus(), BrowserFocus::Table);
  EXPECT_TRUE(take_sounds().empty());
}

// Generated servers with the hostile set: nothing breaks, malformed answers are traced and
// left out, long names are clipped and control characters take no cell.
TEST_F(BrowserTest, HostileAnswersAreClippedDroppedOrDrawnWithoutControlCharacters) {
  host::GenerateServers(host::Servers().internet, false, 30, 5);
  // Set before the answers arrive, so failed additions are logged at trace level.
  trace();
  open_internet();
  // Cleared after opening, so the counted lines come only from the arrivals.
  host::Engine().console.Clear();
  arrive(2.5);
  const auto rows = frame();
  size_t dropped = 0;
  for (const std::string &line : host::Engine().console.Lines()) {
    // Counts only the lines that begin with the browser's trace prefix; each match adds 1.
    dropped += line.find("[^6TRACE ^7menu::menu::browser] failed to add server") == 0;
  }
  EXPECT_EQ(dropped, 3u);
  EXPECT_TRUE(console_has("failed to add server 10.0.250.8:27015 with info host\\No leading backslash"));
  // 30 ordinary rows, 16 hostile ones (two answers from one address make one row) and the
  // answer nobody asked for.
  EXPECT_EQ(browser().servers.size(), 47u);
  EXPECT_NE(row_of("Second answer"), hosts().size());
  // The row carries the second answer from its address; the first answer no longer shows.
  EXPECT_EQ(row_of("First answer"), hosts().size());
  EXPECT_NE(row_of("Nobody asked"), hosts().size());

  const menu::kit::Buffer &buffer = ui().terminal().buffer();
  for (const menu::kit::Cell &cell : buffer.content()) {
    // Every byte of every drawn cell must be 0x20 or higher.
    for (const char c : cell.symbol) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << "a control character drawn";
  }
  for (const std::string &row : rows) {
    if (row.find("Long xxx") == std::string::npos) continue;
    EXPECT_NE(row.find("xxx long"), std::string::npos) << "the long name runs past its column: " << row;
  }

  browser().choose_sort_column(Browser::ByName);
  redraw();
  // The row is selected after sorting by name, because sorting reorders the rows.
  browser().table_state.selected = row_of("Loopback");
  tap(kEnter);
  EXPECT_TRUE(sent("join loopback"));
}

}  // namespace
}  // namespace menu_test
