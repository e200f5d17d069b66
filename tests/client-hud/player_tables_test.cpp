// The shared player, team and hostage tables as the scoreboard's messages fill them:
// team names and numbers, the rows of teams, index bounds, and InitHUD's fresh start.
#include <cstring>
#include <vector>

#include "cl_dll/player_info.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

// Team sends TeamInfo for one player; Snapshot joins the raw bytes of both tables so a single
// comparison covers every field.
class PlayerTables : public HudTest {
 protected:
  static int Team(int player, const char *name) { return Send("TeamInfo", Msg().Byte(player).Str(name)); }
  static std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes = Bytes(g_PlayerExtraInfo);
    const std::vector<uint8_t> teams = Bytes(g_TeamInfo);
    bytes.insert(bytes.end(), teams.begin(), teams.end());
    return bytes;
  }
};

TEST_F(PlayerTables, TeamNamesGiveTeamNumbers) {
  struct Case {
    const char *sent, *stored;
    int number;
  };
  // Only the exact upper-case names get numbers 1 to 3; UNASSIGNED is stored as SPECTATOR with
  // number 0, lower-case "ct" keeps its name with number 0, and a long name is cut to 15
  // characters.
  for (const Case &c : {Case{"TERRORIST", "TERRORIST", 1}, Case{"CT", "CT", 2}, Case{"SPECTATOR", "SPECTATOR", 3},
                        Case{"UNASSIGNED", "SPECTATOR", 0}, Case{"ct", "ct", 0},
                        Case{"AVeryLongTeamNameIndeed", "AVeryLongTeamNa", 0}}) {
    SCOPED_TRACE(c.sent);
    ASSERT_EQ(Team(5, c.sent), 1);
    EXPECT_STREQ(g_PlayerExtraInfo[5].teamname, c.stored);
    EXPECT_EQ(g_PlayerExtraInfo[5].teamnumber, c.number);
  }
}

TEST_F(PlayerTables, TeamRowsInTheOrderPlayersMeetThem) {
  Name(1, "a");
  Name(2, "b");
  Name(3, "c");
  ASSERT_EQ(Team(3, "CT"), 1);
  ASSERT_EQ(Team(1, "TERRORIST"), 1);
  ASSERT_EQ(Team(2, "ct"), 1);
  // Rows are counted in player order although player 3 was sent first: player 1 makes the
  // TERRORIST row, player 2 the ct row, and player 3's CT joins that row.
  ASSERT_EQ(gHUD.m_Scoreboard.m_iNumTeams, 2);
  EXPECT_STREQ(g_TeamInfo[1].name, "TERRORIST") << "player 1 comes first";
  EXPECT_EQ(g_TeamInfo[1].players, 1);
  EXPECT_STREQ(g_TeamInfo[2].name, "ct") << "named by the first member counted";
  EXPECT_EQ(g_TeamInfo[2].players, 2) << "names compared without case";
  EXPECT_EQ(g_TeamInfo[2].teamnumber, 0);

  // A team whose last member leaves loses its row.
  ASSERT_EQ(Team(1, "CT"), 1);
  ASSERT_EQ(gHUD.m_Scoreboard.m_iNumTeams, 1);
  EXPECT_EQ(g_TeamInfo[1].players, 3);
}

TEST_F(PlayerTables, IndicesOutsideThePlayersChangeNothing) {
  Name(1, "a");
  ASSERT_EQ(Team(1, "CT"), 1);
  const std::vector<uint8_t> before = Snapshot();
  // 0, 65 and 255 lie outside 1 to 64, so neither ScoreInfo nor TeamInfo may touch either table.
  for (int index : {0, 65, 255}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(Send("ScoreInfo", Msg().Byte(index).Short(5).Short(1).Short(2)), 1);
    EXPECT_EQ(Team(index, "TERRORIST"), 1);
  }
  EXPECT_EQ(Snapshot(), before);

  // 64 is the last valid index and is written.
  ASSERT_EQ(Send("ScoreInfo", Msg().Byte(64).Short(7).Short(3).Short(2)), 1);
  EXPECT_EQ(g_PlayerExtraInfo[64].frags, 7);
  EXPECT_EQ(g_PlayerExtraInfo[64].deaths, 3);
  EXPECT_EQ(g_PlayerExtraInfo[64].playerclass, 2);
}

TEST_F(PlayerTables, AShortScoreInfoReadsMinusOneAndShowsTheBoard) {
  gHUD.m_Scoreboard.m_iFlags = 0;
  // Cut(2) removes the short just written, leaving no score fields: each of the three reads as -1,
  // and the board is still made active.
  ASSERT_EQ(Send("ScoreInfo", Msg().Byte(4).Short(9).Cut(2)), 1);
  EXPECT_EQ(g_PlayerExtraInfo[4].frags, -1);
  EXPECT_EQ(g_PlayerExtraInfo[4].deaths, -1);
  EXPECT_EQ(g_PlayerExtraInfo[4].playerclass, -1);
  EXPECT_EQ(gHUD.m_Scoreboard.m_iFlags & HUD_ACTIVE, HUD_ACTIVE);
}

TEST_F(PlayerTables, PlayerSixtyFourIsNeverFetched) {
  for (int i = 1; i <= 64; ++i) Name(i, "p" + std::to_string(i));
  // Only entries 1 to 63 are filled, so entry 64, like entry 0, keeps a null name.
  gHUD.m_Scoreboard.GetAllPlayersInfo();
  EXPECT_STREQ(g_PlayerInfoList[63].name, "p63");
  EXPECT_EQ(g_PlayerInfoList[64].name, nullptr);
  EXPECT_EQ(g_PlayerInfoList[0].name, nullptr);
}

TEST_F(PlayerTables, AfterInitHudNoPlayersHealthOrMoneyIsReported) {
  ASSERT_EQ(Send("HealthInfo", Msg().Byte(3).Long(80)), 1);
  ASSERT_EQ(Send("Account", Msg().Byte(3).Long(800)), 1);
  ASSERT_EQ(Send("InitHUD", Msg()), 1);
  for (int i = 1; i <= 64; ++i) {
    SCOPED_TRACE(i);
    // InitHUD marks every player's health and account as unknown (-1).
    EXPECT_EQ(g_PlayerExtraInfo[i].sb_health, -1);
    EXPECT_EQ(g_PlayerExtraInfo[i].sb_account, -1);
  }
  EXPECT_EQ(g_PlayerExtraInfo[0].sb_health, 0) << "entry 0 is no player";
}

TEST_F(PlayerTables, InitHudFindsTheLocalPlayerOrTheOneWatchedInFirstPerson) {
  Name(7, "me", true);
  ASSERT_EQ(Send("InitHUD", Msg()), 1);
  EXPECT_EQ(gHUD.m_Scoreboard.m_iPlayerNum, 7);

  // InitHUD ends spectating (the spectator controller starts afresh before the
  // scoreboard), so the watched player is the scoreboard's own start.
  g_iUser1 = 4;
  g_iUser2 = 12;
  gHUD.m_Scoreboard.InitHUDData();
  EXPECT_EQ(gHUD.m_Scoreboard.m_iPlayerNum, 12);
  g_iUser1 = g_iUser2 = 0;
}

TEST_F(PlayerTables, TeamScoreOverridesTheRowUntilInitHud) {
  Name(1, "a");
  ASSERT_EQ(Team(1, "CT"), 1);
  // An unknown team name changes nothing, while "ct" matches the CT row without regard to case and
  // sets its frags.
  ASSERT_EQ(Send("TeamScore", Msg().Str("nobody").Short(9)), 1);
  EXPECT_EQ(g_TeamInfo[1].scores_overriden, 0);
  ASSERT_EQ(Send("TeamScore", Msg().Str("ct").Short(4)), 1);
  EXPECT_EQ(g_TeamInfo[1].scores_overriden, 1);
  EXPECT_EQ(g_TeamInfo[1].frags, 4);
  ASSERT_EQ(Send("InitHUD", Msg()), 1);
  EXPECT_EQ(g_TeamInfo[1].scores_overriden, 0);
}

}  // namespace
