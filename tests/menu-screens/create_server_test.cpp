// The create-server screen: the form read from the variables and the engine's map list,
// and Start: the variables it writes, the game it ends, the configuration it runs and the
// commands it queues, and the starts it refuses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/menu/server_start.h"
#include "menu/screens/create_server.h"
#include "tests/menu-screens/browser_fixture.h"

namespace menu_test {
namespace {

using menu::screens::CreateServer;
using menu::screens::CreateServerMenu;

// The prefix every error line from the create-server code starts with; the tests append the
// message after it.
constexpr const char *kError = "[^1ERROR ^7menu::menu::create_server] ";

class CreateServerTest : public BrowserFixture {
 protected:
  // Each test starts with a two-entry map list, name then quoted title per line.
  void SetUp() override {
    BrowserFixture::SetUp();
    write("maps.lst", "town \"The Town\"\nharbor \"The Harbor\"\n");
  }
  // Unlike the settings fixture this uses Set, so it only affects variables the engine already
  // has.
  static void set(const char *name, const char *value) { host::Engine().cvars.Set(name, value); }
  static std::string cvar(const char *name) { return host::Engine().cvars.GetString(name); }
  // The start command queued last.
  std::string start_command() {
    const auto &commands = host::MenuHost().commands;
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
      // Strips the 7 bytes of "queued " and keeps the command from "disconnect;" on; returns empty
      // when no start was queued.
      if (it->rfind("queued disconnect;", 0) == 0) return it->substr(7);
    }
    return {};
  }
  // A form whose map is the given row of the map list.
  static std::shared_ptr<CreateServer> form_on(uint32_t map) {
    auto form = CreateServer::make();
    form->map_index = map;
    return form;
  }
};

TEST_F(CreateServerTest, FormStartsFromTheVariablesAndTheMapList) {
  set("sv_password", "pw");
  set("sv_nat", "1");
  auto form = CreateServer::make();
  // With no hostname set the name is the default; once hostname is set, make() reads it instead.
  EXPECT_EQ(form->server_name, "Qorv3D Server");
  EXPECT_EQ(form->password, "pw");
  EXPECT_TRUE(form->nat);
  EXPECT_EQ(form->max_players, 16u);
  // The two maps from the file follow the "Random map" row, giving three.
  ASSERT_EQ(form->maps.size(), 3u);
  EXPECT_EQ(form->maps[0].name, "Random map");
  EXPECT_EQ(form->maps[1].name, "town");
  EXPECT_EQ(form->maps[2].title, "The Harbor");
  set("hostname", "Mine");
  EXPECT_EQ(CreateServer::make()->server_name, "Mine");
}

TEST_F(CreateServerTest, StartWritesTheVariablesRunsTheConfigurationAndQueuesTheMap) {
  set("lservercfgfile", "my server.cfg");
  // Index 2 is "harbor", the second map of the file.
  auto form = form_on(2);
  form->server_name = "";
  form->password = "secret";
  take_commands();
  ASSERT_TRUE(form->start());
  EXPECT_EQ(cvar("deathmatch"), "1");
  // An empty server name is written as is rather than replaced by the default.
  EXPECT_EQ(cvar("hostname"), "");
  EXPECT_EQ(cvar("sv_password"), "secret");
  EXPECT_EQ(cvar("maxplayers"), "16");
  // The order is music stop, writeconfig, an immediate exec of the quoted configuration, then one
  // queued block that disconnects, waits three times, sets maxplayers and loads the map.
  EXPECT_EQ(take_commands(),
            (std::vector<std::string>{"music stop", "writeconfig my server.cfg", "now exec \"my server.cfg\"\n",
                                      "queued disconnect;wait;wait;wait;maxplayers 16;\nmap \"harbor\"\n"}));
  // The exec runs at once; the queued block runs only when the command buffer is executed below.
  EXPECT_TRUE(console_has("cmd: exec [my server.cfg]"));
  host::Engine().commands.ExecuteBuffer();
  for (const char *line : {"cmd: disconnect", "cmd: wait", "cmd: maxplayers [16]", "cmd: map [harbor]"}) {
    EXPECT_TRUE(console_has(line)) << line;
  }
}

TEST_F(CreateServerTest, NatIsOfferedAndUsedOnlyForAPublicServer) {
  set("sv_nat", "1");
  set("public", "0");
  CreateServerMenu lan;
  // A LAN form has six rows and an internet form seven, the extra one being the NAT choice.
  EXPECT_EQ(lan.list.items.size(), 6u);
  ASSERT_TRUE(lan.form->nat);
  lan.form->map_index = 1;
  ASSERT_TRUE(lan.form->start());
  // sv_nat was 1, but a non-public start writes 0 whatever the form held.
  EXPECT_EQ(cvar("sv_nat"), "0");
  EXPECT_TRUE(console_has("[^3WARNING ^7menu::menu::create_server] nat false"));

  set("public", "1");
  set("sv_nat", "1");
  CreateServerMenu internet;
  EXPECT_EQ(internet.list.items.size(), 7u);
  internet.form->map_index = 1;
  ASSERT_TRUE(internet.form->start());
  EXPECT_EQ(cvar("sv_nat"), "1");
  EXPECT_TRUE(console_has("[^3WARNING ^7menu::menu::create_server] nat true"));
}

TEST_F(CreateServerTest, MaxPlayersStartsOnSixteenAndTheFirstRowStartsOnePlayer) {
  // 'c' in the internet browser opens the create-server screen and sets public to 1.
  open_internet();
  tap('c');
  auto *screen = dynamic_cast<CreateServerMenu *>(ui().top());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(host::Engine().cvars.GetFloat("public"), 1.0f);
  // Row 4 of the list is the max players popup; its selection 15 is the row for 16 players.
  auto *players = dynamic_cast<menu::widgets::ListPopupEntry *>(screen->list.items[4].get());
  ASSERT_NE(players, nullptr);
  EXPECT_EQ(players->widget.list.state.selected(), std::optional<size_t>(15));
  EXPECT_TRUE(frame_has(frame(), "16"));
  screen->list.state.select(4);
  tap(kEnter);  // the popup
  // Home moves to the popup's first row, "1", and Enter writes it into the form.
  tap(kHome);
  tap(kEnter);  // row "1"
  EXPECT_EQ(screen->form->max_players, 1u);
  EXPECT_EQ(cvar("maxplayers"), "1");  // nothing reaches the engine before Start
  screen->form->map_index = 1;
  screen->list.state.select(1);
  // Row 1 is Start; a successful start pops the screen to depth 1 and hides the menu.
  tap(kEnter);  // Start
  EXPECT_EQ(cvar("maxplayers"), "1");
  EXPECT_NE(start_command().find("maxplayers 1;\n"), std::string::npos);
  EXPECT_EQ(ui().depth(), 1u);
  EXPECT_EQ(funcs.is_visible(), 0);
}

TEST_F(CreateServerTest, LanBrowserOpensItAsAPrivateServer) {
  open_lan();
  // From the LAN browser the same key opens the screen with public set to 0, and Escape returns to
  // the browser.
  tap('c');
  ASSERT_NE(dynamic_cast<CreateServerMenu *>(ui().top()), nullptr);
  EXPECT_EQ(host::Engine().cvars.GetFloat("public"), 0.0f);
  tap(kEscape);
  EXPECT_NE(dynamic_cast<menu::screens::Browser *>(ui().top()), nullptr);
}

TEST_F(CreateServerTest, RandomMapIsAlwaysOneOfTheRealMaps) {
  // Three name and title pairs on one line; line breaks are not needed between pairs.
  write("maps.lst", "m1 One m2 Two m3 Three\n");
  std::set<std::string> chosen;
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(form_on(0)->start());
    const std::string command = start_command();
    const size_t map = command.find("map \"");
    ASSERT_NE(map, std::string::npos) << command;
    // Skips the 5 bytes of map and an opening quote and drops the closing quote and newline: for
    // "map \"m2\"\n" the length is 9 - 7 = 2.
    chosen.insert(command.substr(map + 5, command.size() - map - 7));
  }
  // Sixty random starts must pick each real map at least once and never the "Random map" row.
  EXPECT_EQ(chosen, (std::set<std::string>{"m1", "m2", "m3"}));
}

TEST_F(CreateServerTest, MapListsAreReadPairByPair) {
  struct Case {
    const char *text;
    std::vector<std::string> names;
    const char *error;
  };
  const Case cases[] = {
      {"a A b B c", {"Random map", "a", "b"}, "unexpected end of file in maps.lst"},
      {"a A \"b", {}, "failed to parse maps.lst: InvalidData"},
      {"", {"Random map"}, nullptr},
      {"# comment\na (A) b:x B", {"Random map", "a", "A", "b", "x"}, nullptr},
      // A name that would end or cut the map command is no choice.
      {"\"bad\tmap\" T good G",
       {"Random map", "good"},
       "map name \"bad\\tmap\" in maps.lst holds a control character; left out"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The console is cleared per case so both the error check and the empty-console check see only
    // this case.
    host::Engine().console.Clear();
    std::vector<std::string> names;
    for (const auto &map : CreateServer::parse_maps(c.text)) names.push_back(map.name);
    EXPECT_EQ(names, c.names);
    if (c.error != nullptr) {
      EXPECT_TRUE(console_has(std::string(kError) + c.error));
    } else {
      EXPECT_TRUE(host::Engine().console.Lines().empty());
    }
  }
}

TEST_F(CreateServerTest, NoMapListWhenTheEngineCannotMakeOneOrItCannotBeRead) {
  // When the engine's map-list slot fails, the form gets no maps at all, not even "Random map",
  // and nothing is logged.
  host::SetMenuSlotFails("pfnCreateMapsList", true);
  host::Engine().console.Clear();
  EXPECT_TRUE(CreateServer::make()->maps.empty());
  EXPECT_TRUE(host::Engine().console.Lines().empty());
  host::SetMenuSlotFails("pfnCreateMapsList", false);
  // From here the engine's file loader returns null for every file, which logs the load error.
  menu::UiEngine::get().funcs.COM_LoadFile = [](const char *, int *) -> uint8_t * { return nullptr; };
  EXPECT_TRUE(CreateServer::make()->maps.empty());
  EXPECT_TRUE(console_has(std::string(kError) + "failed to load maps.lst"));
}

TEST_F(CreateServerTest, EngineWritesTheMapListFromTheMapFilesWhenThereIsNone) {
  // With no maps.lst, make() has the engine write one from the .bsp files under maps/.
  std::filesystem::remove(game / "maps.lst");
  std::filesystem::create_directories(game / "maps");
  write("maps/zulu.bsp", "");
  write("maps/alpha.bsp", "");
  write("maps/two words.bsp", "");
  write("maps/notes.txt", "");
  auto form = CreateServer::make();
  // Sorted by name, the extension dropped, names with a space quoted, each title equal to its
  // name, and the .txt file skipped.
  EXPECT_EQ(read("maps.lst"), "alpha \"alpha\"\n\"two words\" \"two words\"\nzulu \"zulu\"\n");
  ASSERT_EQ(form->maps.size(), 4u);
  EXPECT_EQ(form->maps[2].name, "two words");
}

// A map name from a file is one quoted word of the map command: nothing else runs.
TEST_F(CreateServerTest, HostileMapNameReachesTheEngineAsOneMapCommand) {
  // The map name holds quotes and semicolons that would end the command if copied raw.
  write("maps.lst", "a\";quit;\" Title\n");
  ASSERT_TRUE(form_on(1)->start());
  // Each quote in the name is escaped with a backslash inside one quoted map argument.
  EXPECT_EQ(start_command(), "disconnect;wait;wait;wait;maxplayers 16;\nmap \"a\\\";quit;\\\"\"\n");
  host::Engine().commands.ExecuteBuffer();
  EXPECT_TRUE(console_has("cmd: map [a\";quit;\"]"));
  EXPECT_FALSE(console_has("Unknown command"));
}

TEST_F(CreateServerTest, RunningGameEndsWithTheReasonOfItsKind) {
  set("host_serverstate", "1");
  struct Case {
    const char *maxplayers;
    const char *record;
  };
  for (const Case &c : {Case{"8", "endgame starting new server"}, Case{"1", "endgame end of the game"}}) {
    set("maxplayers", c.maxplayers);
    auto form = form_on(1);
    take_commands();
    ASSERT_TRUE(form->start());
    // More than one player gives "starting new server"; one player gives "end of the game".
    EXPECT_EQ(take_commands().front(), c.record);
  }
}

TEST_F(CreateServerTest, StartIsRefusedBeforeAnythingChanges) {
  set("host_serverstate", "1");
  set("maxplayers", "8");
  struct Case {
    std::string maps;
    uint32_t map;
    const char *error;
  };
  const Case cases[] = {
      {"", 0, "no map to choose a random map from; the server is not started"},
      {"\"a", 0, "no map to choose a random map from; the server is not started"},
      {"ok Ok " + std::string(220, 'm') + " Long", 2, "does not fit 256 bytes; the server is not started"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.maps);
    write("maps.lst", c.maps);
    auto form = form_on(c.map);
    take_commands();
    host::Engine().console.Clear();
    EXPECT_FALSE(form->start());
    // A refused start queues nothing and leaves deathmatch and maxplayers as they were; its last
    // console line is the error.
    EXPECT_TRUE(take_commands().empty());
    EXPECT_EQ(cvar("deathmatch"), "0");
    EXPECT_EQ(cvar("maxplayers"), "8");
    const auto lines = host::Engine().console.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(kError, 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find(c.error), std::string::npos) << lines.back();
  }
}

TEST_F(CreateServerTest, RefusedStartKeepsTheScreenOpen) {
  write("maps.lst", "");
  open_lan();
  tap('c');
  auto *screen = dynamic_cast<CreateServerMenu *>(ui().top());
  ASSERT_NE(screen, nullptr);
  // Row 1 is Start; with an empty map list Random map is refused, so the screen stays on top and
  // the menu stays visible.
  screen->list.state.select(1);
  tap(kEnter);
  EXPECT_EQ(ui().top(), screen);
  EXPECT_EQ(funcs.is_visible(), 1);
}

}  // namespace
}  // namespace menu_test
