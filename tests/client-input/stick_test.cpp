// Engine-driven look and movement deltas, virtual key presses from the stick, mouse buttons.
#include "tests/client-input/input_fixture.h"

#include <cmath>

#include "cl_dll/exports.h"
#include "cl_dll/stubs/view.h"

namespace {

// Two move events of 0.8 and 1.0 average to 0.9, and a full stick is worth 400 in this fixture, so
// forwardmove is 360. Since 0.9 passes the 0.7 forward threshold, the same command also sets
// BUTTON_FORWARD and holds in_forward down.
TEST_F(InputTest, TwoMoveEventsAverageIntoMovementAndAVirtualForwardPress) {
  IN_ClientMoveEvent(0.8f, 0.0f);
  IN_ClientMoveEvent(1.0f, 0.0f);
  const usercmd_t cmd = Move();
  EXPECT_FLOAT_EQ(cmd.forwardmove, 1.8f * 400.0f / 2);
  EXPECT_EQ(cmd.buttons & BUTTON_FORWARD, BUTTON_FORWARD);
  EXPECT_EQ(in_forward.state & KEY_DOWN, KEY_DOWN);
}

TEST_F(InputTest, MaximumSpeedAtLeastTheStickSpeedLeavesItAlone) {
  // The averaged stick asks for 0.9 × 400 = 360. A maximum of exactly 360 is not below that, so
  // forwardmove is not scaled.
  In().max_speed = 360.0f;
  IN_ClientMoveEvent(0.8f, 0.0f);
  IN_ClientMoveEvent(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(Move().forwardmove, 360.0f);
}

TEST_F(InputTest, AHalfBackwardStickMovesBackWithoutPressingBack) {
  // -0.5 gives -200 of movement, but 0.5 is short of the 0.7 threshold, so in_back is never
  // pressed.
  IN_ClientMoveEvent(-0.5f, 0.0f);
  const usercmd_t cmd = Move();
  EXPECT_FLOAT_EQ(cmd.forwardmove, -0.5f * 400.0f);
  EXPECT_EQ(in_back.state & KEY_DOWN, 0);
}

// A virtual press comes when the averaged stick passes 0.7 forward or back, 0.9 to a
// side; while an axis moves its presses stay, and they end when it comes to rest.
TEST_F(InputTest, StickPressesFollowTheThresholdsAndReleaseAtRest) {
  const struct {
    float forward, side;
    bool fw, back, left, right;
  } steps[] = {
      {0.9f, 0.0f, true, false, false, false},   {0.5f, 0.0f, true, false, false, false},
      {0.0f, 0.0f, false, false, false, false},  {-0.8f, 0.95f, false, true, false, true},
      {-0.7f, 0.9f, false, true, false, true},   {0.0f, 0.0f, false, false, false, false},
      {0.0f, -0.95f, false, false, true, false}, {0.9f, 0.0f, true, false, false, false},
  };
  // The steps share state and run in order. The 0.5 step keeps the press made at 0.9. The
  // -0.7/0.95 step sits exactly at the thresholds and keeps both presses. The last step releases
  // left because the side axis is back at zero.
  for (const auto &s : steps) {
    IN_ToggleButtons(s.forward, s.side);
    EXPECT_EQ((in_forward.state & KEY_DOWN) != 0, s.fw) << s.forward << " " << s.side;
    EXPECT_EQ((in_back.state & KEY_DOWN) != 0, s.back) << s.forward << " " << s.side;
    EXPECT_EQ((in_moveleft.state & KEY_DOWN) != 0, s.left) << s.forward << " " << s.side;
    EXPECT_EQ((in_moveright.state & KEY_DOWN) != 0, s.right) << s.forward << " " << s.side;
    EXPECT_EQ(in_forward.state & ~KEY_DOWN, 0) << "virtual presses carry no impulse";
  }
}

TEST_F(InputTest, ALookEventTurnsByTheSensitivity) {
  Cvar("sensitivity", "3");
  IN_ClientLookEvent(1.0f, 0.0f);
  const usercmd_t cmd = Move();
  // Yaw is index 1. A look of 1 at sensitivity 3 turns 3 degrees, and while the player is alive
  // dead_viewangles follows the same angles.
  EXPECT_FLOAT_EQ(In().view_angles[1], 3.0f);
  EXPECT_FLOAT_EQ(cmd.viewangles[1], 3.0f);
  EXPECT_FLOAT_EQ(dead_viewangles[1], 3.0f);
  // This is a second command with no new look events; the check's tolerance is one step of
  // 360/65536 degrees.
  Move();
  EXPECT_NEAR(In().view_angles[1], 3.0f, 360.0f / 65536) << "the sums are emptied by the command";
}

TEST_F(InputTest, TheZoomSensitivityReplacesTheVariable) {
  // Each look delta is multiplied by 0.5 instead of the sensitivity cvar, so 4 gives yaw 2 and 2
  // gives pitch 1 (index 0).
  gHUD.m_flMouseSensitivity = 0.5f;
  IN_ClientLookEvent(4.0f, 2.0f);
  Move();
  EXPECT_FLOAT_EQ(In().view_angles[1], 2.0f);
  EXPECT_FLOAT_EQ(In().view_angles[0], 1.0f);
}

TEST_F(InputTest, LookingIsLimitedToThePitchRange) {
  IN_ClientLookEvent(0.0f, 100.0f);
  Move();
  EXPECT_FLOAT_EQ(In().view_angles[0], 89.0f);
  IN_ClientLookEvent(0.0f, -100.0f);
  Move();
  EXPECT_FLOAT_EQ(In().view_angles[0], -89.0f);
}

TEST_F(InputTest, DuringIntermissionDeltasWaitForTheFirstCommandAfterIt) {
  // The look and move given while intermission is set are held, not dropped. Once it clears, the
  // next command applies both looks at 3 degrees each (yaw 6) and the full forward stick (400).
  gHUD.m_iIntermission = 1;
  IN_ClientLookEvent(1.0f, 0.0f);
  IN_ClientMoveEvent(1.0f, 0.0f);
  usercmd_t cmd = Move();
  EXPECT_FLOAT_EQ(In().view_angles[1], 0.0f);
  EXPECT_FLOAT_EQ(cmd.forwardmove, 0.0f);
  IN_ClientLookEvent(1.0f, 0.0f);
  gHUD.m_iIntermission = 0;
  cmd = Move();
  EXPECT_FLOAT_EQ(In().view_angles[1], 6.0f);
  EXPECT_FLOAT_EQ(cmd.forwardmove, 400.0f);
}

TEST_F(InputTest, ADeadPlayerLooksFromTheLastLivingAnglesAndLeavesTheEngineAlone) {
  // With health below zero the look delta goes to dead_viewangles, so 90 + 3 = 93, while the
  // engine's yaw of 10 is left unchanged.
  dead_viewangles[1] = 90.0f;
  In().view_angles[1] = 10.0f;
  gHUD.m_Health.m_iHealth = -5;
  IN_ClientLookEvent(1.0f, 0.0f);
  Move();
  EXPECT_FLOAT_EQ(dead_viewangles[1], 93.0f);
  EXPECT_NEAR(In().view_angles[1], 10.0f, 360.0f / 65536) << "the engine's angles are not turned";
}

// Side movement on a ladder, by cl_laddermode: turns, is dropped, or strafes.
TEST_F(InputTest, LadderModeDecidesWhatSideMovementDoesOnALadder) {
  // Each case gives a cl_laddermode value, the yaw expected after a 0.4 side stick starting from
  // yaw 0, and the expected sidemove. Mode 1 turns yaw by -2 (358 once the fmod wraps it) and
  // leaves no side movement.
  const struct {
    const char *mode;
    float yaw, sidemove;
  } cases[] = {{"1", 360.0f - 2.0f, 0.0f}, {"0", 0.0f, 0.0f}, {"2", 0.0f, 0.4f * 400.0f}};
  host::Entities().SetLocalPlayer(1);
  // Movetype 5 is the case the test treats as being on a ladder; the movetype 3 set below counts
  // as off it.
  host::Entities().LocalPlayer()->curstate.movetype = 5;
  for (const auto &c : cases) {
    Cvar("cl_laddermode", c.mode);
    In().view_angles[1] = 0.0f;
    IN_ClientMoveEvent(0.0f, 0.4f);
    const usercmd_t cmd = Move();
    EXPECT_FLOAT_EQ(std::fmod(In().view_angles[1] + 360.0f, 360.0f), c.yaw) << "cl_laddermode " << c.mode;
    EXPECT_FLOAT_EQ(cmd.sidemove, c.sidemove) << "cl_laddermode " << c.mode;
  }
  // Off the ladder every mode strafes.
  host::Entities().LocalPlayer()->curstate.movetype = 3;
  Cvar("cl_laddermode", "1");
  IN_ClientMoveEvent(0.0f, 0.4f);
  EXPECT_FLOAT_EQ(Move().sidemove, 0.4f * 400.0f);
}

TEST_F(InputTest, TheMouseScrollsTheOpenMessageOfTheDayUnlessItIsHidden) {
  // With the message of the day shown, a pitch delta of 2 becomes scroll 6 (2 × 3) and pitch stays
  // at 0.
  gHUD.m_MOTD.m_bShow = true;
  IN_ClientLookEvent(0.0f, 2.0f);
  Move();
  EXPECT_FLOAT_EQ(gHUD.m_MOTD.scroll, 6.0f);
  EXPECT_FLOAT_EQ(In().view_angles[0], 0.0f);
}

TEST_F(InputTest, MouseButtonChangesBecomeKeyEvents) {
  // Each changed bit of the mask becomes one key event: bit 0 gives 241, bit 2 gives 243 and bit 4
  // gives 245. The event from this first call is cleared, so only later changes are counted.
  IN_MouseEvent(0b001);
  In().key_events.clear();
  IN_MouseEvent(0b101);
  ASSERT_EQ(In().key_events.size(), 1u);
  EXPECT_EQ(In().key_events[0], std::make_pair(243, 1));
  IN_MouseEvent(0b100);
  ASSERT_EQ(In().key_events.size(), 2u);
  EXPECT_EQ(In().key_events[1], std::make_pair(241, 0));
  // Going from 0b100 to 0b10000 releases bit 2 and presses bit 4, reported as 243 up and then 245
  // down.
  IN_MouseEvent(0b10000);
  ASSERT_EQ(In().key_events.size(), 4u);
  EXPECT_EQ(In().key_events[2], std::make_pair(243, 0));
  EXPECT_EQ(In().key_events[3], std::make_pair(245, 1));
}

}  // namespace
