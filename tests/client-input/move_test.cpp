// The user command: keyboard movement, speed limits, turning, and what every command carries.
#include "tests/client-input/input_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cl_dll/exports.h"
#include "cl_dll/input/camera.h"
#include "game_shared/voice_status.h"

namespace {

// Keyboard turning leaves the yaw on the 16-bit angle grid.
constexpr float kGrid = 360.0f / 65536;

// With max_speed at 0 the movement is not scaled. The first command gets half the frame (200), the
// next gets the full 400, and after the release both the movement and the buttons are 0.
TEST_F(InputTest, ForwardKeyMovesHalfTheFirstFrameThenFullThenStops) {
  Cvar("cl_forwardspeed", "400");
  In().max_speed = 0.0f;
  Cmd("+forward 87");
  usercmd_t cmd = Move();
  EXPECT_FLOAT_EQ(cmd.forwardmove, 200.0f);
  EXPECT_EQ(cmd.buttons & BUTTON_FORWARD, BUTTON_FORWARD);
  EXPECT_FLOAT_EQ(Move().forwardmove, 400.0f);
  Cmd("-forward 87");
  cmd = Move();
  EXPECT_FLOAT_EQ(cmd.forwardmove, 0.0f);
  EXPECT_EQ(cmd.buttons, 0);
}

TEST_F(InputTest, MovementLongerThanTheMaximumSpeedIsScaledToIt) {
  In().max_speed = 250.0f;
  Cmd("+forward 87");
  Cmd("+moveright 68");
  // The first command only carries the half frame, so the test reads the second.
  Move();
  const usercmd_t cmd = Move();
  // A forward and a side move of 400 each are about 565.7 long, which is scaled to 250, giving
  // 250/√2 ≈ 176.78 on each axis.
  EXPECT_NEAR(cmd.forwardmove, 176.78f, 0.01f);
  EXPECT_NEAR(cmd.sidemove, 176.78f, 0.01f);
}

TEST_F(InputTest, SpeedKeyScalesByTheVariableButNeverAboveTheWalkFactor) {
  const struct {
    const char *key;
    float expected;
  } cases[] = {{"1", 400.0f * 0.52f}, {"0.52", 400.0f * 0.52f}, {"0.3", 400.0f * 0.3f}};
  Cmd("+forward 87");
  Move();
  Cmd("+speed 16");
  for (const auto &c : cases) {
    Cvar("cl_movespeedkey", c.key);
    // Values of cl_movespeedkey above 0.52 are capped, so 1 still gives 400 × 0.52; 0.3 gives 400
    // × 0.3.
    EXPECT_NEAR(Move().forwardmove, c.expected, 1e-3f) << "cl_movespeedkey " << c.key;
  }
}

TEST_F(InputTest, SpeedKeyAppliesAfterTheMaximumSpeed) {
  In().max_speed = 250.0f;
  Cmd("+forward 87");
  Cmd("+moveright 68");
  Cmd("+speed 16");
  Move();
  const usercmd_t cmd = Move();
  // The speed factor scales the already capped 176.78.
  EXPECT_NEAR(cmd.forwardmove, 176.78f * 0.52f, 0.01f);
  EXPECT_NEAR(cmd.sidemove, 176.78f * 0.52f, 0.01f);
}

TEST_F(InputTest, StrafeTurnsTurningKeysIntoSideMovement) {
  Cmd("+strafe 18");
  Cmd("+right 39");
  Move();
  const usercmd_t cmd = Move();
  // While strafe is held, the right key moves sideways at 400 and leaves the yaw unchanged.
  EXPECT_FLOAT_EQ(cmd.sidemove, 400.0f);
  EXPECT_FLOAT_EQ(In().view_angles[1], 0.0f);
}

TEST_F(InputTest, UpAndDownKeysMoveVertically) {
  Cmd("+moveup 32");
  Move();
  // Up moves at 320 and down at -320.
  EXPECT_FLOAT_EQ(Move().upmove, 320.0f);
  Cmd("-moveup 32");
  Cmd("+movedown 67");
  Move();
  EXPECT_FLOAT_EQ(Move().upmove, -320.0f);
}

TEST_F(InputTest, KeyboardLookTurnsForwardAndBackIntoPitch) {
  Cmd("+klook 75");
  Cmd("+forward 87");
  Move(0.1f);
  const usercmd_t cmd = Move(0.1f);
  // Keyboard look turns forward into pitch, so there is no forward movement.
  EXPECT_FLOAT_EQ(cmd.forwardmove, 0.0f);
  // 0.5 of the first frame and all of the second, at 225 degrees a second, upwards.
  EXPECT_NEAR(In().view_angles[0], -(0.05f + 0.1f) * 225.0f, 1e-3f);
}

TEST_F(InputTest, TurningKeysTurnTheYawAtTheYawSpeed) {
  Cmd("+left 37");
  Move(0.1f);
  Move(0.1f);
  // 0.5 x 0.1 x 210 + 0.1 x 210 on the 16-bit grid.
  EXPECT_NEAR(In().view_angles[1], 31.5f, 0.02f);
  Cmd("-left 37");
  Cmd("+right 39");
  Move(0.1f);
  // The right key's first half frame turns back 0.5 × 0.1 × 210 = 10.5, from 31.5 to 21.
  EXPECT_NEAR(In().view_angles[1], 21.0f, 0.02f);
}

// Keyboard turning keeps the pitch within the limits and the roll within 50 degrees.
TEST_F(InputTest, AdjustAnglesClampsPitchAndRoll) {
  const struct {
    float in[3];
    float pitch, roll;
  } cases[] = {
      {{100.0f, 0.0f, 60.0f}, 89.0f, 50.0f},
      {{-100.0f, 0.0f, -60.0f}, -89.0f, -50.0f},
      {{30.0f, 0.0f, 10.0f}, 30.0f, 10.0f},
      {{89.0f, 0.0f, 50.0f}, 89.0f, 50.0f},
  };
  for (const auto &c : cases) {
    float angles[3] = {c.in[0], c.in[1], c.in[2]};
    // Pitch is clamped to cl_pitchdown and cl_pitchup, whose defaults are 89, and roll is clamped
    // to ±50.
    CL_AdjustAngles(0.01f, angles);
    EXPECT_FLOAT_EQ(angles[0], c.pitch) << "from pitch " << c.in[0];
    EXPECT_FLOAT_EQ(angles[2], c.roll) << "from roll " << c.in[2];
  }
  Cvar("cl_pitchdown", "45");
  Cvar("cl_pitchup", "30");
  float down[3] = {60.0f, 0.0f, 0.0f};
  CL_AdjustAngles(0.01f, down);
  EXPECT_FLOAT_EQ(down[0], 45.0f);
  float up[3] = {-60.0f, 0.0f, 0.0f};
  CL_AdjustAngles(0.01f, up);
  EXPECT_FLOAT_EQ(up[0], -30.0f);
}

TEST_F(InputTest, AnImpulseIsSentOnceAndStoredInEightBits) {
  Cmd("impulse 300");
  // 300 % 256 = 44 goes out once, and the next command carries 0.
  EXPECT_EQ(Move().impulse, 300 % 256);
  EXPECT_EQ(Move().impulse, 0);
  Cmd("impulse 201");
  EXPECT_EQ(Move().impulse, 201);
}

TEST_F(InputTest, TheHudsWeaponChoiceIsCopiedIntoOneCommand) {
  g_weaponselect = 7;
  EXPECT_EQ(Move().weaponselect, 7);
  // The HUD's choice is cleared once it has been copied into a command.
  EXPECT_EQ(g_weaponselect, 0);
  EXPECT_EQ(Move().weaponselect, 0);
}

TEST_F(InputTest, AnInactiveCommandKeepsTheEnginesMovementButGetsButtonsAndAngles) {
  In().view_angles[1] = 45.0f;
  Cmd("+jump 32");
  Cmd("impulse 101");
  usercmd_t cmd{};
  cmd.forwardmove = 123.0f;
  // An inactive command (active 0) keeps the engine's forwardmove of 123 but still gets the
  // buttons, the impulse and the view angles.
  CL_CreateMove(0.01f, &cmd, 0);
  EXPECT_FLOAT_EQ(cmd.forwardmove, 123.0f);
  EXPECT_EQ(cmd.buttons, BUTTON_JUMP);
  EXPECT_EQ(cmd.impulse, 101);
  EXPECT_NEAR(cmd.viewangles[1], 45.0f, kGrid);
}

TEST_F(InputTest, ADeadPlayersCommandsRepeatTheLastLivingAngles) {
  In().view_angles[0] = 10.0f;
  In().view_angles[1] = 20.0f;
  Move();
  gHUD.m_Health.m_iHealth = 0;
  In().view_angles[0] = -30.0f;
  In().view_angles[1] = 170.0f;
  // At health 0 the command repeats the angles from the last living command (10, 20) instead of
  // the current view.
  const usercmd_t cmd = Move();
  EXPECT_FLOAT_EQ(cmd.viewangles[0], 10.0f);
  EXPECT_NEAR(cmd.viewangles[1], 20.0f, kGrid);
  gHUD.m_Health.m_iHealth = 100;
  EXPECT_NEAR(Move().viewangles[1], 170.0f, kGrid);
}

TEST_F(InputTest, TheOpenMessageOfTheDayTakesAttackAndScrollsWithForwardAndBack) {
  gHUD.m_MOTD.m_bShow = true;
  Cmd("+forward 87");
  usercmd_t cmd = Move();
  EXPECT_FLOAT_EQ(cmd.forwardmove, 0.0f);
  // While the message box is open, forward gives no movement and scrolls the box by -0.5 over its
  // first half frame.
  EXPECT_FLOAT_EQ(gHUD.m_MOTD.scroll, -0.5f);
  Cmd("-forward 87");
  Cmd("+attack 241");
  cmd = Move();
  EXPECT_EQ(cmd.buttons & BUTTON_ATTACK, 0) << "the press closes the box instead of firing";
  EXPECT_FALSE(gHUD.m_MOTD.m_bShow);
  // The press that closed the box is swallowed, and the next command fires.
  EXPECT_EQ(Move().buttons & BUTTON_ATTACK, BUTTON_ATTACK);
}

TEST_F(InputTest, SquelchModeSwallowsTheAttackButton) {
  Cmd("+attack 241");
  GetClientVoice()->m_bInSquelchMode = true;
  // Squelch mode swallows attack only while it is on.
  EXPECT_EQ(Move().buttons & BUTTON_ATTACK, 0);
  GetClientVoice()->m_bInSquelchMode = false;
  EXPECT_EQ(Move().buttons & BUTTON_ATTACK, BUTTON_ATTACK);
}

TEST_F(InputTest, AScoreboardOnScreenSetsTheScoreButton) {
  gHUD.m_Scoreboard.m_bForceDraw = true;
  // A scoreboard forced onto the screen sets BUTTON_SCORE and nothing else.
  EXPECT_EQ(Move().buttons, BUTTON_SCORE);
  gHUD.m_Scoreboard.m_bForceDraw = false;
  EXPECT_EQ(Move().buttons, 0);
}

TEST_F(InputTest, TheJoystickVariableDerivesDirectionBitsFromTheMovement) {
  Cvar("joystick", "1");
  Cmd("+back 83");
  usercmd_t cmd = Move();
  // With joystick at 1, the direction bits follow the sign of the movement: the back key sets
  // BUTTON_BACK.
  EXPECT_EQ(cmd.buttons & (BUTTON_FORWARD | BUTTON_BACK), BUTTON_BACK);
  Cmd("-back 83");
  Move();
  IN_ClientMoveEvent(0.5f, 0.0f);
  cmd = Move();
  // A forward stick move of 0.5 sets BUTTON_FORWARD.
  EXPECT_EQ(cmd.buttons & (BUTTON_FORWARD | BUTTON_BACK), BUTTON_FORWARD);
}

TEST_F(InputTest, InputRegistersItsCommandsVariablesAndDefaults) {
  const auto &commands = host::ClientEngine().registered_commands;
  for (const char *name : {"+forward", "-forward", "impulse", "+break", "-graph", "thirdperson", "snapto", "+camin"})
    EXPECT_NE(std::find(commands.begin(), commands.end(), name), commands.end()) << name;
  const struct {
    const char *name, *value;
  } defaults[] = {{"cl_forwardspeed", "400"}, {"cl_movespeedkey", "0.52"}, {"cl_yawspeed", "210"},
                  {"cl_pitchup", "89"},       {"m_side", "0.8"},           {"sensitivity", "3"},
                  {"cl_laddermode", "2"},     {"cam_idealdist", "64"},     {"c_minyaw", "-135.0"}};
  // The defaults are compared as strings, so c_minyaw must read exactly "-135.0".
  for (const auto &d : defaults) EXPECT_STREQ(host::Engine().cvars.GetString(d.name), d.value) << d.name;
}

}  // namespace
