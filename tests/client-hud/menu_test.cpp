// The server's text menus, the graphical and touch menus by type, and choosing an item.
#include <cstring>
#include <string>

#include "cl_dll/player_info.h"
#include "cl_dll/prediction_globals.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

class Menu : public HudTest {
 protected:
  // A ShowMenu message is the valid-slot bits as a short, the display seconds as a char, a byte
  // that says more text follows, and the text.
  static int Show(int valid, int seconds, int more, const std::string &text) {
    return Send("ShowMenu", Msg().Short(valid).Char(seconds).Byte(more).Str(text));
  }
  static bool Open() { return gHUD.m_Menu.m_fMenuDisplayed != 0; }
  // The calls recorded on the game-menu object, such as "ShowMenu TYPE FLAGS TEAM".
  static const std::vector<std::string> &GameMenuCalls() { return host::ClientEngine().menu.calls; }
};

TEST_F(Menu, ASplitMenuAppearsWithItsLastPart) {
  // With the more byte set, the text is held back and the menu string stays empty until the last
  // part arrives.
  ASSERT_EQ(Show(7, 0, 1, "1. Rifles\n"), 1);
  EXPECT_TRUE(Open()) << "marked open";
  EXPECT_STREQ(g_szMenuString, "") << "the previous text stays";
  ASSERT_EQ(Show(7, 0, 0, "2. Pistols\n3. Cancel"), 1);
  EXPECT_STREQ(g_szMenuString, "1. Rifles\n2. Pistols\n3. Cancel");
  Frame(1.0);
  // Two line breaks: y = 240 - 12 - 40, then 24 further down per line.
  EXPECT_EQ(DrawsStartingWith("DrawCharacter 20 "),
            (std::vector<std::string>{"DrawCharacter 20 188 49 255 255 255", "DrawCharacter 20 212 50 255 255 255",
                                      "DrawCharacter 20 236 51 255 255 255"}));
}

TEST_F(Menu, NoValidItemsClosesTheMenu) {
  ASSERT_EQ(Show(7, 0, 0, "1. A"), 1);
  ASSERT_TRUE(Open());
  // A valid mask of 0 closes the menu without replacing its text.
  ASSERT_EQ(Show(0, 0, 0, "1. B"), 1);
  EXPECT_FALSE(Open());
  EXPECT_STREQ(g_szMenuString, "1. A");
}

TEST_F(Menu, ADisplayTimeClosesItLater) {
  ASSERT_EQ(Show(7, 5, 0, "1. A"), 1);
  // The setup's frame puts the clock at 1, so 5 seconds close the menu at 6.0.
  Frame(5.9);
  EXPECT_TRUE(Open());
  EXPECT_FALSE(DrawsStartingWith("DrawCharacter 20 ").empty());
  Frame(6.0);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(DrawsStartingWith("DrawCharacter 20 ").empty());
}

TEST_F(Menu, NumberKeysChooseValidItems) {
  // The bits 1 | 4 make items 1 and 3 valid.
  ASSERT_EQ(Show(1 | 4, 0, 0, "1. A\n3. C"), 1);
  const size_t sent = Commands().size();
  Cmd("slot2");
  EXPECT_EQ(Commands().size(), sent) << "item 2 is not valid";
  EXPECT_TRUE(Open());
  Cmd("slot3");
  ASSERT_EQ(Commands().size(), sent + 1);
  EXPECT_EQ(Commands().back(), "client: menuselect 3\n");
  EXPECT_FALSE(Open());
  EXPECT_EQ(host::TouchTable().log.back(), "clientonly 0") << "closing removes the touch menu";
}

TEST_F(Menu, TextsAreCutToTheMenu) {
  // A valid mask of -1 allows every item. The two 400-character parts, 800 in all, are cut to 511.
  ASSERT_EQ(Show(-1, 0, 1, std::string(400, 'a')), 1);
  ASSERT_EQ(Show(-1, 0, 0, std::string(400, 'b')), 1);
  EXPECT_EQ(std::strlen(g_szPrelocalisedMenuString), 511u);
  EXPECT_EQ(std::strlen(g_szMenuString), 511u);

  // Key names filled in cannot run past the menu either.
  Cmd("bind MOUSE1 +attack");
  std::string keys;
  while (keys.size() < 500) keys += "+attack ";
  ASSERT_EQ(Show(-1, 0, 0, keys), 1);
  EXPECT_EQ(std::strlen(g_szMenuString), 511u);
  // "+attack" is replaced by its bound key in brackets, and the result is still cut to 511.
  EXPECT_EQ(std::string(g_szMenuString).compare(0, 9, "[MOUSE1] "), 0) << g_szMenuString;
}

TEST_F(Menu, RadioMenusByTheirText) {
  // With extended menus, a radio menu text runs its touch configuration instead of showing a menu.
  ASSERT_EQ(Show(-1, 0, 0, "#RadioB"), 1);
  EXPECT_EQ(Commands().back(), "client: exec touch/radiob.cfg");
  Cmd("_extended_menus 0");
  ASSERT_EQ(Show(-1, 0, 0, "#RadioC"), 1);
  EXPECT_STREQ(g_szMenuString, "RadioC") << "the key itself without a translation";
}

TEST_F(Menu, TheGameMenuShowsTeamClassAndBuyMenus) {
  struct Case {
    int type;
    const char *call;     // to the game menu, or
    const char *command;  // to the touch buttons
  };
  const Case cases[] = {
      {28, "ShowMenu 28 0 0", nullptr},
      {26, "ShowMenu 26 0 0", nullptr},
      {34, "ShowMenu 34 0 0", nullptr},
      {2, "ShowMenu 2 1 0", nullptr},
      {35, nullptr, "client: exec touch/radioa.cfg"},
      {39, nullptr, "client: exec touch/custom/dm_menu.cfg"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_EQ(Send("MGUIMenu", Msg().Byte(c.type)), 1);
    if (c.call) {
      EXPECT_EQ(GameMenuCalls().back(), c.call);
    }
    if (c.command) {
      EXPECT_EQ(Commands().back(), c.command);
    }
  }
  // Type 33 takes its valid slots from a following short. Without one, every slot is valid (-1).
  ASSERT_EQ(Send("MGUIMenu", Msg().Byte(33).Short(3)), 1);
  EXPECT_EQ(gHUD.m_Menu.m_bitsValidSlots, 3);
  ASSERT_EQ(Send("MGUIMenu", Msg().Byte(33)), 1);
  EXPECT_EQ(gHUD.m_Menu.m_bitsValidSlots, -1);

  // Old touch menus asked for: the touch form even with the game menu.
  Cmd("cl_oldtouchmenus 1");
  // With old touch menus asked for, type 28 runs the touch buy configuration instead of calling
  // the game menu.
  ASSERT_EQ(Send("MGUIMenu", Msg().Byte(28)), 1);
  EXPECT_EQ(Commands().back(), "client: exec touch/buy.cfg");
}

TEST_F(Menu, TheTeamMenusFlags) {
  struct Case {
    const char *what;
    bool allow;
    int team, freeze;
    bool dead;
    const char *level;
    int flags;
  };
  // The flag is 1 when spectators are allowed and the player has no team, is dead, or is still in
  // the freeze. It is 2 for the second team on a map whose name starts "as_" in any case, with or
  // without the maps folder.
  const Case cases[] = {
      {"no team yet", true, 0, 1, false, "maps/de_x.bsp", 1},
      {"on a team after the freeze", true, 1, 1, false, "maps/de_x.bsp", 0},
      {"on a team, dead", true, 1, 1, true, "maps/de_x.bsp", 1},
      {"in the freeze", true, 1, 0, false, "maps/de_x.bsp", 1},
      {"no spectators", false, 0, 0, false, "maps/de_x.bsp", 0},
      {"second team on an assassination map", true, 2, 1, false, "maps/AS_oilrig.bsp", 2},
      {"the same without the folder", true, 2, 1, false, "as_oilrig", 2},
      {"first team on it", true, 1, 1, false, "maps/as_oilrig.bsp", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Send("AllowSpec", Msg().Byte(c.allow ? 1 : 0)), 1);
    g_iTeamNumber = c.team;
    g_iFreezeTimeOver = c.freeze;
    g_PlayerExtraInfo[0].dead = c.dead;
    host::ClientEngine().level_name = c.level;
    ASSERT_EQ(Send("MGUIMenu", Msg().Byte(2)), 1);
    EXPECT_EQ(GameMenuCalls().back(), "ShowMenu 2 " + std::to_string(c.flags) + " 0");
  }
  g_PlayerExtraInfo[0].teamnumber = 1;
  ASSERT_EQ(Send("MGUIMenu", Msg().Byte(26)), 1);
  // The third number in the call is the local player's team.
  EXPECT_EQ(GameMenuCalls().back(), "ShowMenu 26 0 1");
}

TEST_F(Menu, BuyCloseAndTheCommands) {
  ASSERT_EQ(Send("BuyClose", Msg()), 1);
  EXPECT_EQ(GameMenuCalls().back(), "CloseBuyMenu");
  const auto &log = host::TouchTable().log;
  ASSERT_GE(log.size(), 2u);
  // Closing the buy menu removes the touch menu buttons, then clears clientonly.
  EXPECT_EQ(log[log.size() - 2], "remove _menu_*");
  EXPECT_EQ(log.back(), "clientonly 0");

  Cmd("showmguimenu");
  EXPECT_TRUE(ConsoleHas("usage: showmguimenu <menuType>"));
  Cmd("showmguimenu 38");
  EXPECT_EQ(Commands().back(), "client: exec touch/radioselector.cfg");
  EXPECT_TRUE(Open());
  Cmd("showmguimenu 99");
  EXPECT_FALSE(Open()) << "an unknown type closes the menu";
  // An empty message reads the type as 255.
  ASSERT_EQ(Send("MGUIMenu", Msg()), 1);
  EXPECT_FALSE(Open()) << "255 of an empty message closes it too";
}

class MenuWithoutGameMenu : public Menu {
 protected:
  void SetUp() override {
    // Set before Menu::SetUp so the client starts without a game-menu object.
    host::ClientEngine().menu_factory = false;
    Menu::SetUp();
  }
};

TEST_F(MenuWithoutGameMenu, TouchConfigurationsByTeam) {
  ASSERT_EQ(Send("MGUIMenu", Msg().Byte(29)), 1);
  // Every touch menu is picked by team, and team 0 gets the second team's configuration.
  EXPECT_EQ(Commands().back(), "client: exec touch/buy_pistol_ct.cfg") << "team 0 is not the first team";
  g_PlayerExtraInfo[0].teamnumber = 1;
  ASSERT_EQ(Send("MGUIMenu", Msg().Byte(31)), 1);
  EXPECT_EQ(Commands().back(), "client: exec touch/buy_rifle_t.cfg");
  ASSERT_EQ(Send("MGUIMenu", Msg().Byte(2)), 1);
  EXPECT_EQ(Commands().back(), "client: exec touch/chooseteam.cfg");
  // With no game-menu object, no call is ever recorded.
  EXPECT_TRUE(GameMenuCalls().empty());
}

}  // namespace
