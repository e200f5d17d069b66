// The spectator controller: modes on keys and commands, targets, the auto-director's
// report, and the start camera from the level's entity text.
#include <string>

#include "spectator_fixture.h"

namespace {

using spectator_test::Msg;
using spectator_test::SpectatorTest;

class SpectatorController : public SpectatorTest {};

// Starting from mode 1 with bob in slot 2 as a target, each press 0.3 s after the last is expected
// to step the mode along 2, 4, 3, 5, 6 and then back to 2, so mode 1 is not reached again by the
// key.
TEST_F(SpectatorController, JumpCyclesTheModesButNeverBackToLockedChase) {
  Player(2, "bob");
  g_iUser1 = 1;
  const int expected[] = {2, 4, 3, 5, 6, 2};
  double time = 10.0;
  for (int mode : expected) {
    Press("jump", time);
    EXPECT_EQ(g_iUser1, mode) << "at " << time;
    time += 0.3;
  }
  // After six presses the loop leaves time at 10.0 + 6 * 0.3 = 11.8 while the last press was at
  // 11.5, so 11.8 - 0.2 = 11.6 lands inside the 0.2 s window.
  Press("jump", time - 0.2);  // 0.1 s after the last press
  EXPECT_EQ(g_iUser1, 2) << "a key within 0.2 s of another does nothing";
}

// A single out-of-range mode prints its console line and leaves mode 1; with two arguments the
// second goes into the inset cvar unchecked as 9 before the main mode 2 is applied.
TEST_F(SpectatorController, SpecModeChecksTheMainModeAfterTakingTheInset) {
  g_iUser1 = 1;
  Cmd("spec_mode 7");
  EXPECT_TRUE(ConsoleHas("Invalid spectator mode."));
  EXPECT_EQ(g_iUser1, 1);

  Player(2, "bob");
  Cmd("spec_mode 2 9");
  EXPECT_EQ(gHUD.m_Spectator.m_pip->value, 9.0f) << "inset values are not range-checked";
  EXPECT_EQ(g_iUser1, 2);
}

// With spectate_only off the command is forwarded as a server command and the local mode stays 1
// until the server answers.
TEST_F(SpectatorController, OnAGameServerTheModeIsTheServersToSet) {
  host::ClientEngine().spectate_only = false;
  g_iUser1 = 1;
  Cmd("spec_mode 4");
  EXPECT_EQ(Commands().back(), "server: specmode 4");
  EXPECT_EQ(g_iUser1, 1);
}

// The walk runs over slots 1 to 64: forward from 64 wraps to ann at 1, and backwards from 1 wraps
// to 64 and searches down until eve at 5.
TEST_F(SpectatorController, ForwardFromSixtyFourContinuesAtOne) {
  Player(1, "ann");
  Player(5, "eve");
  g_iUser2 = 64;
  gHUD.m_Spectator.FindNextPlayer(false);
  EXPECT_EQ(g_iUser2, 1);
  gHUD.m_Spectator.FindNextPlayer(true);
  EXPECT_EQ(g_iUser2, 5) << "backwards from 1 wraps to 64 and on down";
}

TEST_F(SpectatorController, ATargetOutsideTheTableStartsTheWalkAtOne) {
  Player(3, "cat");
  // Each start beyond the table (300, 65) or below it (-5) makes the forward walk begin at 1, so
  // the only player, cat at 3, is found.
  for (int bad : {300, -5, 65}) {
    g_iUser2 = bad;
    gHUD.m_Spectator.FindNextPlayer(false);
    EXPECT_EQ(g_iUser2, 3) << bad;
  }
}

// The only player is the local one, so the walk finds no target: it prints, clears g_iUser2 and
// jumps the camera to the start entity read from the world text, z 30 from the origin and the
// angle 90 as yaw.
TEST_F(SpectatorController, WithOnlyTheLocalPlayerTheCameraGoesToTheStart) {
  Player(1, "me");
  host::Entities().SetLocalPlayer(1);
  host::SetWorldEntityText("{ \"classname\" \"info_player_start\" \"origin\" \"10 20 30\" \"angle\" \"90\" }");
  gHUD.m_Spectator.SetSpectatorStartPosition();
  // Cleared here so the later check sees a jump flag set by FindNextPlayer itself.
  iJumpSpectator = 0;
  gHUD.m_Spectator.FindNextPlayer(false);
  EXPECT_TRUE(ConsoleHas("No observer targets."));
  EXPECT_EQ(g_iUser2, 0);
  EXPECT_EQ(iJumpSpectator, 1);
  EXPECT_FLOAT_EQ(vJumpOrigin[2], 30.0f);
  EXPECT_FLOAT_EQ(vJumpAngles[1], 90.0f);
}

// In free look (mode 3) attack picks dan at 4, marks him as last pointed at, shows his health
// until now + 3 s and switches the auto-director cvar off.
TEST_F(SpectatorController, AttackInFreeLookShowsTheNewTargetsHealthAndTakesOverFromTheDirector) {
  Player(4, "dan");
  g_iUser1 = 3;
  // The director starts on so the frame at 5.0 reports 1, and switching it to 0 is a change the
  // next frame must report.
  gHUD.m_Spectator.m_autoDirector->value = 1.0f;
  Frame(5.0);  // the director's value reported
  Press("attack", 6.0);
  EXPECT_EQ(g_iUser2, 4);
  EXPECT_EQ(gHUD.m_Health.m_iPlayerLastPointedAt, 4);
  EXPECT_FLOAT_EQ(g_PlayerExtraInfo[4].showhealth, gHUD.m_flTime + 3.0f);
  EXPECT_EQ(gHUD.m_Spectator.m_autoDirector->value, 0.0f);
  // The first frame after the press sends the new director value to the server as spec_set_ad.
  Frame(6.1);
  EXPECT_EQ(Commands().back(), "client: spec_set_ad 0.000000");
}

// In the free map (mode 5) holding forward for 400 frames of 0.01 s zooms in until the zoom stops
// at 3; releasing the key sets the zoom change to 0.
TEST_F(SpectatorController, FreeMapZoomStaysWithinItsBounds) {
  Player(2, "bob");
  g_iUser1 = 5;
  Frame(1.0);
  Cmd("+forward");
  for (int i = 0; i < 400; ++i) Frame(1.0 + i * 0.01);
  EXPECT_FLOAT_EQ(gHUD.m_Spectator.m_mapZoom, 3.0f);
  Cmd("-forward");
  EXPECT_EQ(gHUD.m_Spectator.m_zoomDelta, 0.0f);
}

// In the map mode the toggle flips the inset between 0 and 1; in chase mode 2 the same toggle from
// 0 gives inset 4.
TEST_F(SpectatorController, SpecPipToggleOpensTheMapInsetOrTheChaseOne) {
  g_iUser1 = 5;
  Player(2, "bob");
  gHUD.m_Spectator.m_pip->value = 0.0f;
  Cmd("spec_pip t");
  EXPECT_EQ(gHUD.m_Spectator.m_pip->value, 1.0f);
  Cmd("spec_pip t");
  EXPECT_EQ(gHUD.m_Spectator.m_pip->value, 0.0f);
  g_iUser1 = 2;
  Cmd("spec_pip t");
  EXPECT_EQ(gHUD.m_Spectator.m_pip->value, 4.0f);
}

TEST_F(SpectatorController, StartCameraAngles) {
  struct Case {
    const char *angle;
    float pitch, yaw;
  } cases[] = {{"-1", -90.0f, 0.0f}, {"-2", 90.0f, 0.0f}, {"45", 0.0f, 45.0f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.angle);
    // The worldspawn block comes first and is passed over, and the origin "1 2" leaves its third
    // component at 0.
    host::SetWorldEntityText(std::string("{ \"classname\" \"worldspawn\" }\n{ \"classname\" \"info_player_deathmatch\" "
                                         "\"origin\" \"1 2\" \"angle\" \"") +
                             c.angle + "\" }");
    gHUD.m_Spectator.SetSpectatorStartPosition();
    EXPECT_FLOAT_EQ(gHUD.m_Spectator.m_cameraAngles[0], c.pitch);
    EXPECT_FLOAT_EQ(gHUD.m_Spectator.m_cameraAngles[1], c.yaw);
    EXPECT_FLOAT_EQ(gHUD.m_Spectator.m_cameraOrigin[1], 2.0f);
    EXPECT_FLOAT_EQ(gHUD.m_Spectator.m_cameraOrigin[2], 0.0f) << "a missing component is 0";
  }
}

// A level with no start entity and each of the three broken texts all leave both camera vectors at
// zero; only the broken texts have a console line to check.
TEST_F(SpectatorController, NoStartEntityOrMalformedTextGivesZeroVectors) {
  struct Case {
    const char *text, *line;
  } cases[] = {
      {"{ \"classname\" \"light\" \"origin\" \"5 5 5\" }", nullptr},
      {"{ \"classname\" \"info_player_start\" \"origin\" \"5 5 5\"", "UTIL_FindEntityInMap: EOF without closing brace"},
      {"\"classname\" \"info_player_start\"", "UTIL_FindEntityInMap: expected {"},
      {"{ \"classname\" }", "UTIL_FindEntityInMap: closing brace without data"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    host::SetWorldEntityText(c.text);
    gHUD.m_Spectator.SetSpectatorStartPosition();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(gHUD.m_Spectator.m_cameraOrigin[i], 0.0f);
      EXPECT_EQ(gHUD.m_Spectator.m_cameraAngles[i], 0.0f);
    }
    if (c.line) {
      EXPECT_TRUE(ConsoleHas(c.line));
    }
  }
}

}  // namespace
