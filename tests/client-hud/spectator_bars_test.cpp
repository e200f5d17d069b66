// The spectator bars: the framing fills, the status with map, clock and scores, the
// watched player's name and health, and the touch menu with its buttons.
#include <string>

#include "spectator_fixture.h"

namespace {

using spectator_test::Msg;
using spectator_test::SpectatorTest;

// Each test starts with g_iUser1 set to 3 and the picture-in-picture value at 0.
class SpectatorBars : public SpectatorTest {
 protected:
  void SetUp() override {
    SpectatorTest::SetUp();
    g_iUser1 = 3;
    gHUD.m_Spectator.m_pip->value = 0.0f;
  }
  // Counts the buttons the client added whose names match the wildcard pattern, such as
  // "_spec_menu_*".
  static int ClientButtons(const std::string &pattern) {
    int n = 0;
    for (const host::TouchButton &b : host::TouchTable().buttons) {
      if (b.client && host::TouchPatternMatches(pattern, b.name)) ++n;
    }
    return n;
  }
  // Returns the first button whose name matches exactly, or null.
  static const host::TouchButton *Button(const std::string &name) {
    for (const host::TouchButton &b : host::TouchTable().buttons) {
      if (b.name == name) return &b;
    }
    return nullptr;
  }
};

// The two bars are 96 pixels high, one at the top and one from 384 down. With pip 1 the top bar
// starts at x 244, right of the inset, and is 396 wide.
TEST_F(SpectatorBars, TwoDarkBarsFrameTheView) {
  Frame(2.0);
  EXPECT_TRUE(Drew("FillRGBABlend 0 0 640 96 0 0 0 153"));
  EXPECT_TRUE(Drew("FillRGBABlend 0 384 640 96 0 0 0 153"));
  gHUD.m_Spectator.m_pip->value = 1.0f;
  Frame(2.1);
  EXPECT_TRUE(Drew("FillRGBABlend 244 0 396 96 0 0 0 153")) << "the top bar starts right of the inset";
}

// A time of 75 started at 3.0 reads 1:15 at 3.0. By 100.0 the time left is negative and reads
// 0:00. The divider is drawn at x 500.
TEST_F(SpectatorBars, TheStatusShowsTheMapTheClockAndTheScores) {
  gHUD.m_Timer.m_iTime = 75;
  gHUD.m_Timer.m_fStartTime = 3.0f;
  Frame(3.0);
  EXPECT_EQ(Count("FillRGBA 500 "), 1) << "the divider";
  EXPECT_EQ(TextOnRow(24, 510), "Map: de_x");
  EXPECT_EQ(TextOnRow(48, 520), "1:15");
  Frame(100.0);
  EXPECT_EQ(TextOnRow(48, 520), "0:00") << "a negative time reads as none left";
}

// spec_drawstatus 0 removes both the divider and the map line.
TEST_F(SpectatorBars, TheStatusHidesWithItsVariable) {
  Cmd("spec_drawstatus 0");
  Frame(2.0);
  EXPECT_EQ(Count("FillRGBA 500 "), 0);
  EXPECT_EQ(TextOnRow(24, 510), "");
}

// sb_health 300 is above a byte and is shown in place of health. sb_health 100 shows health, 80.
// Watching player 64 leaves the bar empty.
TEST_F(SpectatorBars, TheNameBarShowsTheScoreboardsHealthWhenItIsAboveAByte) {
  struct Case {
    int sb_health, health;
    const char *text;
  } cases[] = {{300, 50, "bob (300)"}, {100, 80, "bob (80)"}};
  Player(2, "bob", 2);
  g_iUser2 = 2;
  for (const Case &c : cases) {
    g_PlayerExtraInfo[2].sb_health = c.sb_health;
    g_PlayerExtraInfo[2].health = c.health;
    Frame(2.0);
    EXPECT_EQ(TextOnRow(424), c.text);
  }
  g_iUser2 = 64;
  Player(64, "last");
  Frame(2.1);
  EXPECT_EQ(TextOnRow(424), "") << "player 64 gives an empty bar";
}

// Slot 5 has no name, so only " (40)" is left.
TEST_F(SpectatorBars, AFreeSlotGivesAnEmptyName) {
  g_iUser2 = 5;
  g_PlayerExtraInfo[5].health = 40;
  Frame(2.0);
  EXPECT_STREQ(gHUD.m_SpectatorGui.label.m_szNameAndHealth, " (40)");
}

// SpecHealth writes the health into g_iUser2's entry and sets m_iPlayerLastPointedAt. With
// g_iUser2 at 300, only the pointer is checked. SpecHealth2 sends a health byte, then a player
// index: with index 200 or none, entry 64 is unchanged, and index 9 gets 66.
TEST_F(SpectatorBars, SpecHealthMessagesStayInsideThePlayerTable) {
  g_iUser2 = 3;
  ASSERT_EQ(Send("SpecHealth", Msg().Byte(77)), 1);
  EXPECT_EQ(g_PlayerExtraInfo[3].health, 77);
  EXPECT_EQ(gHUD.m_Health.m_iPlayerLastPointedAt, 3);

  g_iUser2 = 300;  // from the server's player state
  ASSERT_EQ(Send("SpecHealth", Msg().Byte(10)), 1);
  EXPECT_EQ(gHUD.m_Health.m_iPlayerLastPointedAt, 300);

  g_iUser2 = 3;
  const extra_player_info_t before = g_PlayerExtraInfo[64];
  ASSERT_EQ(Send("SpecHealth2", Msg().Byte(5).Byte(200)), 1);
  ASSERT_EQ(Send("SpecHealth2", Msg().Byte(5)), 1);
  EXPECT_EQ(g_PlayerExtraInfo[64].health, before.health) << "index 200 or none changes no entry";
  ASSERT_EQ(Send("SpecHealth2", Msg().Byte(66).Byte(9)), 1);
  EXPECT_EQ(g_PlayerExtraInfo[9].health, 66);
}

// Opening the menu logs the command and turns on client-only touch mode. It adds four
// "_spec_menu_" buttons. The options button spans 20 to 180 pixels (0.03125 to 0.28125 of 640) and
// is drawn with alpha 0. Its label row is 480 x 0.85 + 24 - 8 = 424.
TEST_F(SpectatorBars, OpeningTheMenuAddsTheFourBarButtons) {
  Cmd("_spec_toggle_menu");
  EXPECT_EQ(host::TouchTable().log.back(), "client _spec_menu_spectate_options");
  EXPECT_TRUE(host::TouchTable().client_only);
  EXPECT_EQ(ClientButtons("_spec_menu_*"), 4);
  const host::TouchButton *options = Button("_spec_menu_options");
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->command, "_spec_toggle_menu_options");
  EXPECT_FLOAT_EQ(options->x1, 0.03125f);
  EXPECT_FLOAT_EQ(options->y1, 0.85f);
  EXPECT_FLOAT_EQ(options->x2, 0.28125f);
  EXPECT_FLOAT_EQ(options->y2, 0.95f);
  EXPECT_EQ(options->texture, "*white");
  EXPECT_EQ(options->color[3], 0);
  const host::TouchButton *next = Button("_spec_menu_find_next_player");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->command, "_spec_find_next_player");
  EXPECT_FLOAT_EQ(next->x1, 0.625f);
  Frame(2.0);
  EXPECT_EQ(TextOnRow(static_cast<int>(480 * 0.85f + 48 * 0.5f - 8), 0, 160), "Options");
}

// m_menuFlags holds 1 for the menu, 2 for the options and 4 for the settings. The options add six
// "_spec_opt_" buttons, and the settings add four more.
TEST_F(SpectatorBars, ClosingTheOptionsTakesTheSettingsWithIt) {
  Cmd("_spec_toggle_menu");
  Cmd("_spec_toggle_menu_options");
  Cmd("_spec_toggle_menu_options_settings");
  EXPECT_EQ(ClientButtons("_spec_opt_*"), 10);
  EXPECT_EQ(gHUD.m_SpectatorGui.m_menuFlags, 1 | 2 | 4);

  Cmd("_spec_toggle_menu_options_settings");
  EXPECT_EQ(gHUD.m_SpectatorGui.m_menuFlags, 1 | 2) << "closing the settings leaves the options open";
  EXPECT_EQ(ClientButtons("_spec_opt_*"), 6);

  Cmd("_spec_toggle_menu_options_settings");
  Cmd("_spec_toggle_menu_options");
  EXPECT_EQ(ClientButtons("_spec_opt_*"), 0);
  EXPECT_EQ(gHUD.m_SpectatorGui.m_menuFlags, 1);

  // Closing the menu turns off client-only mode and removes every "_spec_" button.
  Cmd("_spec_toggle_menu");
  EXPECT_FALSE(host::TouchTable().client_only);
  EXPECT_EQ(ClientButtons("_spec_*"), 0);
}

// The pip entry's command sets the value from 0 to 4 and closes the options, which leaves flags at
// 1.
TEST_F(SpectatorBars, TouchingThePipEntryTogglesTheInsetAndClosesTheOptions) {
  Cmd("_spec_toggle_menu");
  Cmd("_spec_toggle_menu_options");
  Cmd(Button("_spec_opt_pip")->command);
  EXPECT_EQ(gHUD.m_Spectator.m_pip->value, 4.0f);
  EXPECT_EQ(gHUD.m_SpectatorGui.m_menuFlags, 1);
}

// Once g_iUser1 is 0, the next frame clears the menu flags and removes the buttons.
TEST_F(SpectatorBars, EndingSpectatingClosesTheMenuOnTheNextFrame) {
  Cmd("_spec_toggle_menu");
  g_iUser1 = 0;
  Frame(2.0);
  EXPECT_EQ(gHUD.m_SpectatorGui.m_menuFlags, 0);
  EXPECT_EQ(ClientButtons("_spec_*"), 0);
}

class SpectatorBarsWithoutMobile : public SpectatorTest {
 protected:
  // mobile is turned off before the base SetUp, so the HUD starts without it.
  void SetUp() override {
    host::ClientEngine().mobile = false;
    SpectatorTest::SetUp();
    g_iUser1 = 3;
  }
};

TEST_F(SpectatorBarsWithoutMobile, TheMenuNeverOpensButTheBarsDraw) {
  Cmd("_spec_toggle_menu");
  // Neither the toggle nor the duck button, 4, opens the menu; the bottom bar still draws.
  gHUD.m_Spectator.HandleButtonsDown(4);  // duck
  EXPECT_EQ(gHUD.m_SpectatorGui.m_menuFlags, 0);
  Frame(2.0);
  EXPECT_TRUE(Drew("FillRGBABlend 0 384 640 96 0 0 0 153"));
}

}  // namespace
