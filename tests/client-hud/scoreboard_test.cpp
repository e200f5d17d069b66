// The score table: its box inside the screen's safe area, the forced board, the order
// and cells of its rows, team scores, and the board without teams.
#include <algorithm>
#include <string>
#include <vector>

#include "cl_dll/player_info.h"
#include "host/client/match_engine.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

class Scoreboard : public HudTest {
 protected:
  // TeamInfo carries a player byte and a team name.
  static void Team(int player, const char *name) { ASSERT_EQ(Send("TeamInfo", Msg().Byte(player).Str(name)), 1); }
  // ScoreInfo carries a player byte, then frags and deaths, then one more short sent as 0.
  static void Score(int player, int frags, int deaths) {
    ASSERT_EQ(Send("ScoreInfo", Msg().Byte(player).Short(frags).Short(deaths).Short(0)), 1);
  }
  // The texts drawn in a row of the board (its characters from left to right), by the
  // y of its slot.
  static std::string RowText(int y) {
    // Collects (x, character) for every DrawCharacter on exactly row y; characters on other rows
    // are skipped.
    std::vector<std::pair<int, char>> chars;
    for (const std::string &line : DrawsStartingWith("DrawCharacter ")) {
      int x = 0, cy = 0, c = 0;
      if (std::sscanf(line.c_str(), "DrawCharacter %d %d %d", &x, &cy, &c) == 3 && cy == y)
        chars.emplace_back(x, static_cast<char>(c));
    }
    // Sorts by x so that the text reads from left to right.
    std::sort(chars.begin(), chars.end());
    std::string text;
    int last = -100;
    for (const auto &[x, c] : chars) {
      // A gap wider than one 8-pixel step inserts a space, so separate columns read as separate
      // words.
      if (x - last > 8 && !text.empty()) text += ' ';
      text += c;
      last = x;
    }
    return text;
  }
  // The y of the row whose text starts with a name.
  static int RowOf(const std::string &name) {
    // Scans rows from the top down and returns the first match, or -1 when no row starts with the
    // name.
    for (int y = 0; y < 480; ++y) {
      if (RowText(y).compare(0, name.size(), name) == 0) return y;
    }
    return -1;
  }
};

// While +showscores is held, the 480 x 300 box is drawn at 80, 90 with alpha 153. Its four 1-pixel
// orange edges follow right after it. The right edge is at 80 + 480 - 1 = 559, and the bottom edge
// at 90 + 300 - 1 = 389.
TEST_F(Scoreboard, TheBoxAndItsFrameWhileTheScoresAreHeld) {
  Frame(1.0);
  EXPECT_TRUE(DrawsStartingWith("FillRGBABlend").empty()) << "closed";
  Cmd("+showscores");
  Frame(1.0);
  const std::vector<std::string> box = {"FillRGBABlend 80 90 480 300 0 0 0 153", "FillRGBA 81 90 479 1 255 140 0 255",
                                        "FillRGBA 80 90 1 299 255 140 0 255", "FillRGBA 559 91 1 299 255 140 0 255",
                                        "FillRGBA 80 389 479 1 255 140 0 255"};
  const auto first = std::find(Draws().begin(), Draws().end(), box[0]);
  ASSERT_NE(first, Draws().end());
  // At least five draws must follow the box before the five are compared.
  ASSERT_GE(Draws().end() - first, 5);
  EXPECT_EQ(std::vector<std::string>(first, first + 5), box);
  Cmd("-showscores");
  Frame(1.0);
  EXPECT_FALSE(Drew(box[0]));
}

// Left and right insets of 0.25 shrink the box to the middle half: x 160 = 640 x 0.25, width 320.
TEST_F(Scoreboard, TheBoxKeepsInsideTheWindowInsets) {
  host::MatchEngine().has_insets = true;
  host::MatchEngine().insets[0] = 0.25f;
  host::MatchEngine().insets[2] = 0.25f;
  // Creates the touch_safearea cvar with the value 1.
  host::Engine().cvars.Get("touch_safearea", "1", 0, "");
  Cmd("+showscores");
  Frame(1.0);
  EXPECT_TRUE(Drew("FillRGBABlend 160 90 320 300 0 0 0 153"));
  host::Engine().cvars.Set("touch_safearea", "0");
  Frame(1.0);
  EXPECT_TRUE(Drew("FillRGBABlend 80 90 480 300 0 0 0 153")) << "touch_safearea 0 ignores the insets";
  host::Engine().cvars.Set("touch_safearea", "1");
  // Each inset is capped at 0.5; left and right that leave nothing mean no safe area.
  host::MatchEngine().insets[0] = 0.6f;
  host::MatchEngine().insets[2] = 0.5f;
  Frame(1.0);
  EXPECT_TRUE(Drew("FillRGBABlend 80 90 480 300 0 0 0 153"));
}

// showscoreboard2 takes fractions xstart, xend, ystart and yend, then r g b a. 0.1 and 0.9 of 640
// give x 64, width 512; 0.2 and 0.8 of 480 give y 96, height 288. This box has no orange edge.
TEST_F(Scoreboard, TheForcedBoardFillsItsFractionsWithoutAFrame) {
  Cmd("showscoreboard2 0.1 0.9 0.2 0.8 10 20 30 200");
  Frame(1.0);
  EXPECT_TRUE(Drew("FillRGBABlend 64 96 512 288 10 20 30 200"));
  EXPECT_FALSE(Drew("FillRGBA 65 96 511 1 255 140 0 255"));
  Cmd("hidescoreboard2");
  Frame(1.0);
  EXPECT_TRUE(DrawsStartingWith("FillRGBABlend").empty());

  // Fractions far outside the screen draw a box of bounded size.
  Cmd("showscoreboard2 -1e30 1e30 nan 1e30 0 0 0 255");
  Frame(1.0);
  EXPECT_EQ(DrawsStartingWith("FillRGBABlend").size(), 1u);

  // Too few arguments print the usage line, yet the board is still forced on.
  Cmd("showscoreboard2 0.5");
  EXPECT_TRUE(ConsoleHas("showscoreboard2 <xstart> <xend> <ystart> <yend> <r> <g> <b> <a>"));
  EXPECT_TRUE(gHUD.m_Scoreboard.m_bForceDraw) << "parsed all the same";
}

// dan has 7 frags and comes first. cat and eve tie at 5 frags and 1 death, so the lower number,
// cat, goes first. bob follows with 3 deaths. Rows are 15 pixels apart, and the first sits 42 = 15
// x 2.8 below the box top at 90.
TEST_F(Scoreboard, PlayersSortByFragsThenDeathsThenNumber) {
  Name(2, "bob");
  Name(3, "cat");
  Name(4, "dan");
  Name(5, "eve");
  Score(2, 5, 3);
  Score(3, 5, 1);
  Score(4, 7, 9);
  Score(5, 5, 1);
  Cmd("+showscores");
  Frame(1.0);
  const int dan = RowOf("dan"), cat = RowOf("cat"), eve = RowOf("eve"), bob = RowOf("bob");
  ASSERT_GT(dan, 0);
  EXPECT_EQ(cat, dan + 15);
  EXPECT_EQ(eve, cat + 15) << "equal frags and deaths: the lower number first";
  EXPECT_EQ(bob, eve + 15) << "equal frags: fewer deaths first";
  EXPECT_EQ(dan, 90 + 42) << "the first slot is 2.8";
}

// A bot with ping 3 shows BOT where a ping would go. A human with ping 3 shows 3, and a bot with
// ping 40 shows 40.
TEST_F(Scoreboard, BotsShowBotUnlessThePingIsHigh) {
  host::HostPlayer &bot = host::PlayerTable().At(2);
  Name(2, "bot");
  bot.info.ping = 3;
  std::snprintf(bot.bot, sizeof(bot.bot), "1");
  Name(3, "human");
  host::PlayerTable().At(3).info.ping = 3;
  Name(4, "laggy");
  host::PlayerTable().At(4).info.ping = 40;
  std::snprintf(host::PlayerTable().At(4).bot, sizeof(bot.bot), "1");
  Cmd("+showscores");
  Frame(1.0);
  EXPECT_EQ(RowText(RowOf("bot")).substr(RowText(RowOf("bot")).size() - 3), "BOT");
  EXPECT_EQ(RowText(RowOf("human")).back(), '3');
  EXPECT_EQ(RowText(RowOf("laggy")).substr(RowText(RowOf("laggy")).size() - 2), "40");
}

// With GameMode 1, CT leads with 4 frags, and the Terrorist header follows. The Spectators header
// comes next, then ann, and dan, who has no team, is at least four slots below ann.
TEST_F(Scoreboard, TeamsThenSpectatorsThenPlayersWithoutATeam) {
  ASSERT_EQ(Send("GameMode", Msg().Byte(1)), 1);
  Name(1, "ann");
  Name(2, "bob");
  Name(3, "cat");
  Name(4, "dan");
  Team(1, "SPECTATOR");
  Team(2, "TERRORIST");
  Team(3, "CT");
  Score(3, 4, 0);
  Cmd("+showscores");
  Frame(1.0);
  const int ct = RowOf("#Bmark_ScoreBoard_CT"), ter = RowOf("#Bmark_ScoreBoard_Ter"), spec = RowOf("#Spectators");
  const int ann = RowOf("ann"), dan = RowOf("dan");
  ASSERT_GT(ct, 0);
  EXPECT_LT(ct, ter) << "the team with more frags first";
  EXPECT_LT(ter, spec);
  EXPECT_LT(spec, ann);
  EXPECT_GE(dan, ann + 4 * 15) << "players without a team four slots further down";

  // A TeamScore for "ct" fixes the CT row's score across frames.
  ASSERT_EQ(Send("TeamScore", Msg().Str("ct").Short(0)), 1);
  Score(2, 9, 0);
  Frame(1.0);
  Frame(1.0);
  EXPECT_LT(RowOf("#Bmark_ScoreBoard_Ter"), RowOf("#Bmark_ScoreBoard_CT")) << "the overridden score stays 0";
}

// Without the team game mode, bob's row shows neither frags nor deaths, but his account is shown
// as $800.
TEST_F(Scoreboard, WithoutTeamsKillsDeathsAndAttributesStayEmpty) {
  Name(2, "bob");
  Score(2, 12, 34);
  ASSERT_EQ(Send("ScoreAttrib", Msg().Byte(2).Byte(1)), 1);
  ASSERT_EQ(Send("Account", Msg().Byte(2).Long(800)), 1);
  Cmd("+showscores");
  Frame(1.0);
  const std::string row = RowText(RowOf("bob"));
  EXPECT_EQ(row.find("12"), std::string::npos) << row;
  EXPECT_EQ(row.find("34"), std::string::npos) << row;
  EXPECT_NE(row.find("$800"), std::string::npos) << row;
}

}  // namespace
