// The third-person camera.
#include "tests/client-input/input_fixture.h"

#include "cl_dll/exports.h"
#include "cl_dll/input/camera.h"
#include "cl_dll/player_info.h"

namespace {

// Every test here that expects the camera to go outside calls SinglePlayer first, because with
// max_clients at 2 the thirdperson command leaves CL_IsThirdPerson at 0. Offset needs a
// three-float array: the tests compare its first two entries with the view angles and read the
// third as the camera distance.
class CameraTest : public InputTest {
 protected:
  static void SinglePlayer() { host::ClientEngine().max_clients = 1; }
  static void Offset(float *ofs) { CL_CameraOffset(ofs); }
};

TEST_F(CameraTest, ThirdPersonStartsAtTheViewAnglesAndThirtyUnits) {
  SinglePlayer();
  In().view_angles[0] = 12.0f;
  In().view_angles[1] = 34.0f;
  // With cam_command at 1, thirdperson still runs, and running it puts the variable back to "0"
  // without any CAM_Think.
  Cvar("cam_command", "1");
  Cmd("thirdperson");
  float ofs[3];
  Offset(ofs);
  EXPECT_FLOAT_EQ(ofs[0], 12.0f);
  EXPECT_FLOAT_EQ(ofs[1], 34.0f);
  // A fresh third-person offset copies pitch 12 and yaw 34 from the view angles and sets the
  // distance to 30.
  EXPECT_FLOAT_EQ(ofs[2], 30.0f);
  EXPECT_EQ(CL_IsThirdPerson(), 1);
  EXPECT_STREQ(host::Engine().cvars.GetString("cam_command"), "0");
  Cmd("firstperson");
  EXPECT_EQ(CL_IsThirdPerson(), 0);
}

TEST_F(CameraTest, AMultiplayerGameNeverGoesOutsideAndKeepsTheCommand) {
  host::ClientEngine().max_clients = 2;
  Cvar("cam_command", "1");
  Cmd("thirdperson");
  // Even a think with cam_command at 1 does not take a two-client game outside, and the variable
  // is left at "1".
  CAM_Think();
  EXPECT_EQ(CL_IsThirdPerson(), 0);
  EXPECT_STREQ(host::Engine().cvars.GetString("cam_command"), "1");
  float ofs[3];
  Offset(ofs);
  // The distance stays at the zero the offset started from.
  EXPECT_FLOAT_EQ(ofs[2], 0.0f);
}

TEST_F(CameraTest, CamCommandSwitchesInThink) {
  SinglePlayer();
  Cvar("cam_command", "1");
  CAM_Think();
  EXPECT_EQ(CL_IsThirdPerson(), 1);
  // Value 2 switches back to first person at the next think and also clears the variable.
  Cvar("cam_command", "2");
  CAM_Think();
  EXPECT_EQ(CL_IsThirdPerson(), 0);
  EXPECT_STREQ(host::Engine().cvars.GetString("cam_command"), "0");
}

TEST_F(CameraTest, HoldingCamInReachesTheLeastDistanceIn34FramesThenResetsTheAngles) {
  SinglePlayer();
  Cmd("thirdperson");
  // Each think pulls the distance in by one unit from the ideal 64, so frame 1 gives 63 and frame
  // 34 gives 30.
  Cmd("+camin 73");
  float ofs[3];
  for (int frame = 1; frame <= 34; ++frame) {
    CAM_Think();
    Offset(ofs);
    EXPECT_FLOAT_EQ(ofs[2], 64.0f - frame) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealyaw")->value, 90.0f);
  // The 35th think finds the distance at its least, keeps it at 30 and puts both ideal angles back
  // to 0.
  CAM_Think();
  Offset(ofs);
  EXPECT_FLOAT_EQ(ofs[2], 30.0f);
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealyaw")->value, 0.0f);
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealpitch")->value, 0.0f);
}

TEST_F(CameraTest, CameraKeysSteerTheIdealAngles) {
  SinglePlayer();
  Cmd("thirdperson");
  Cmd("+campitchup 1");
  Cmd("+camyawright 2");
  // One think moves each held key's ideal angle by 2.5: the pitch goes from 0 to 2.5 and the yaw
  // from 90 to 92.5.
  CAM_Think();
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealpitch")->value, 2.5f);
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealyaw")->value, 92.5f);
}

TEST_F(CameraTest, SnaptoFollowsTheIdealOffsetAtOnce) {
  SinglePlayer();
  In().view_angles[1] = 100.0f;
  Cmd("thirdperson");
  Cmd("snapto");
  EXPECT_STREQ(host::Engine().cvars.GetString("cam_snapto"), "1");
  CAM_Think();
  float ofs[3];
  Offset(ofs);
  EXPECT_FLOAT_EQ(ofs[0], 0.0f);
  // With snapto, the offset yaw becomes the view yaw plus the ideal yaw (100 + 90 = 190) in one
  // think, and the distance jumps straight to 64.
  EXPECT_FLOAT_EQ(ofs[1], 190.0f);
  EXPECT_FLOAT_EQ(ofs[2], 64.0f);
}

TEST_F(CameraTest, WithoutSnaptoTheOffsetEasesTowardTheIdeal) {
  SinglePlayer();
  Cmd("thirdperson");
  CAM_Think();
  float ofs[3];
  Offset(ofs);
  // Each think closes a quarter of the gap to the ideal yaw: 0 becomes 22.5, then 22.5 + 67.5 ×
  // 0.25 = 39.375.
  EXPECT_FLOAT_EQ(ofs[1], 90.0f * 0.25f);
  CAM_Think();
  Offset(ofs);
  EXPECT_FLOAT_EQ(ofs[1], 22.5f + (90.0f - 22.5f) * 0.25f);
}

TEST_F(CameraTest, MoveTowardTakesTheShortWayAndWraps) {
  const struct {
    float cur, goal, expected;
  } cases[] = {
      {350.0f, 10.0f, 355.0f}, {10.5f, 11.0f, 11.0f}, {10.0f, 350.0f, 5.0f}, {0.0f, 100.0f, 25.0f},
      {100.0f, 0.0f, 75.0f},   {11.0f, 10.5f, 10.5f}, {45.0f, 45.0f, 45.0f}, {-10.0f, -10.0f, 350.0f},
  };
  // The cases move a quarter of the short-way gap, crossing 0/360 when that is shorter: 350 toward
  // 10 gives 355, and 10 toward 350 gives 5. A gap of 0.5 closes at once, and even an unmoved -10
  // comes back wrapped to 350.
  for (const auto &c : cases)
    EXPECT_FLOAT_EQ(MoveToward(c.cur, c.goal, 2.5f), c.expected) << c.cur << " toward " << c.goal;
}

TEST_F(CameraTest, ASpectatorFollowingTheLocalPlayerSeesItFromOutside) {
  host::Entities().SetLocalPlayer(3);
  // Third person holds only while g_iUser1 is 4 and g_iUser2 names the local player; another
  // target, or no local player (-1), gives first person.
  g_iUser1 = 4;
  g_iUser2 = 3;
  EXPECT_EQ(CL_IsThirdPerson(), 1);
  g_iUser2 = 5;
  EXPECT_EQ(CL_IsThirdPerson(), 0);
  host::Entities().SetLocalPlayer(-1);
  g_iUser2 = 3;
  EXPECT_EQ(CL_IsThirdPerson(), 0);
}

TEST_F(CameraTest, ClearStatesPutsTheCameraBackBehindTheView) {
  SinglePlayer();
  Cmd("thirdperson");
  Cmd("+camin 73");
  Cvar("cam_snapto", "1");
  In().view_angles[0] = 5.0f;
  In().view_angles[1] = 6.0f;
  // Clearing leaves the offset angles at 0 and the distance at 30, while the ideal pitch and yaw
  // take the view angles 5 and 6.
  CAM_ClearStates();
  EXPECT_EQ(CL_IsThirdPerson(), 0);
  float ofs[3];
  Offset(ofs);
  EXPECT_FLOAT_EQ(ofs[0], 0.0f);
  EXPECT_FLOAT_EQ(ofs[1], 0.0f);
  EXPECT_FLOAT_EQ(ofs[2], 30.0f);
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_snapto")->value, 0.0f);
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealpitch")->value, 5.0f);
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealyaw")->value, 6.0f);
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealdist")->value, 30.0f);
}

TEST_F(CameraTest, TheMouseModeTurnsTheIdealYawTowardTheMouseWithinItsLimits) {
  SinglePlayer();
  In().window_center_x = 320;
  In().window_center_y = 240;
  // The mouse is 100 pixels right of the window center and level with it.
  host::ClientEngine().mouse_x = 420;
  host::ClientEngine().mouse_y = 240;
  Cmd("thirdperson");
  Cmd("+cammousemove");
  CAM_Think();
  // The first think moves the ideal yaw from 90 to 115.
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealyaw")->value, 90.0f + 50 * 0.5f);
  for (int i = 0; i < 10; ++i) CAM_Think();
  // Ten more thinks stop at 135, the limit of the mouse mode.
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealyaw")->value, 135.0f);
  Cmd("-cammousemove");
  host::ClientEngine().mouse_x = 0;
  CAM_Think();
  // After -cammousemove, moving the mouse no longer changes the yaw.
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealyaw")->value, 135.0f);
}

TEST_F(CameraTest, TheDistanceModeMovesTheDistanceWithinItsLimits) {
  SinglePlayer();
  host::ClientEngine().mouse_y = 250;
  Cmd("thirdperson");
  Cmd("+camdistance");
  CAM_Think();
  // With mouse_y at 250, one think raises the ideal distance from 64 to 69.
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealdist")->value, 64.0f + 5.0f);
  host::ClientEngine().mouse_y = 0;
  for (int i = 0; i < 3; ++i) CAM_Think();
  // With the mouse at the top, three thinks hit the lower limit of 30.
  EXPECT_FLOAT_EQ(host::Engine().cvars.Find("cam_idealdist")->value, 30.0f);
}

}  // namespace
