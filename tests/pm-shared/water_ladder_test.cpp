// Water and ladders: the depth levels, sinking, currents, the wade sounds, and climbing
// and jumping off a ladder.
#include "tests/pm-shared/pmove_fixture.h"

#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

// A ladder on the face of a wall across x at 110 (the tests build both), and the spot a
// player facing it stops.
constexpr float kLadderFront = 106.0f;
// A wall face at x 110, less the 16-unit half width and a 1/32 gap, is where a player walking into
// it stops.
constexpr float kAtLadder = 110.0f - 16.0f - 1.0f / 32;

TEST_F(PmoveTest, TheWaterLevelFollowsTheDepthAtTheFeetTheWaistAndTheEyes) {
  const struct {
    float depth;
    int level;
  } cases[] = {{20, 1}, {40, 2}, {60, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.depth);
    Fresh();
    Floor();
    Water(-256, -256, 0, 256, 256, c.depth);
    StandAt(0, 0);
    Run(1, 0);
    EXPECT_EQ(Pm().waterlevel, c.level);
    EXPECT_EQ(Pm().watertype, CONT_WATER);
    EXPECT_EQ(Pm().onground, 0);
  }
}

TEST_F(PmoveTest, WithNoInputUnderWaterThePlayerSinksAtFortyEightUnitsASecond) {
  Floor();
  Water(-256, -256, 0, 256, 256, 1000);
  Place(0, 0, 500);
  // After 100 commands the player is fully under water (level 3) and at the sink speed of exactly
  // -48. Ten more 0.01 s commands then sink 4.8 units.
  Run(100, 0);
  EXPECT_EQ(Pm().waterlevel, 3);
  EXPECT_EQ(Pm().velocity[2], -48.0f);
  const float z = Pm().origin[2];
  Run(10, 0);
  EXPECT_NEAR(z - Pm().origin[2], 4.8f, 1e-3f);
}

TEST_F(PmoveTest, ACurrentPushesFiftyUnitsAWaterLevelInItsDirection) {
  const struct {
    int contents;
    float push[3];
  } cases[] = {{-13, {0, 0, 100}}, {-9, {100, 0, 0}}, {-10, {0, 100, 0}}, {-14, {0, 0, -100}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.contents);
    Fresh();
    Floor();
    Water(-256, -256, 0, 256, 256, 40, c.contents);
    StandAt(0, 0);
    // PM_CheckWater is called directly, so the global pmove must point at this state. basevelocity
    // is cleared first so that only the current's push remains.
    pmove = &Pm();
    for (float &v : Pm().basevelocity) v = 0;
    EXPECT_FALSE(PM_CheckWater() == 0) << "waist deep";
    EXPECT_EQ(Pm().waterlevel, 2);
    EXPECT_EQ(Pm().watertype, CONT_WATER) << "a current is water that pushes";
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Pm().basevelocity[i], c.push[i]);
  }
}

TEST_F(PmoveTest, EnteringAndLeavingWaterPlaysAWadeSoundAtFullVolume) {
  Floor();
  Water(40, -256, 0, 256, 256, 20);
  StandAt(0, 0);
  Run(1, 0);
  SetVelocity(200, 0, 0);
  host::ClientInput().max_speed = 200.0f;
  int commands = 0;
  while (Pm().waterlevel == 0 && commands++ < 100) Run(1, 400);
  ASSERT_EQ(Pm().waterlevel, 1);
  std::vector<std::string> wades = SoundsOf("player/pl_wade");
  ASSERT_EQ(wades.size(), 1u);
  // The one wade sound must play at volume 1, channel 4, attenuation 0.8 and pitch 100.
  EXPECT_NE(wades[0].find(".wav 1 channel 4 attenuation 0.8 flags 0 pitch 100"), std::string::npos) << wades[0];

  // Turning back and walking out of the pool must add exactly one more wade sound.
  Face(180);
  commands = 0;
  while (Pm().waterlevel != 0 && commands++ < 100) Run(1, 400);
  ASSERT_EQ(Pm().waterlevel, 0);
  EXPECT_EQ(SoundsOf("player/pl_wade").size(), 2u);
}

TEST_F(PmoveTest, FacingALadderWithForwardHeldThePlayerClimbsAtTheClimbSpeed) {
  const struct {
    float maxspeed;
    float climb;
  } cases[] = {{0, 200}, {250, 200}, {150, 150}};
  auto ladder_wall = [] {
    Floor();
    Box(110, -256, 0, 140, 256, 512);
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.maxspeed);
    Fresh();
    ladder_wall();
    Ladder(kLadderFront, -32, 0, 110, 32, 400);
    StandAt(kAtLadder, 0);
    host::ClientInput().max_speed = c.maxspeed;
    // A first idle command settles the player against the ladder. One 0.01 s climb command then
    // rises climb x 0.01, for example 2 units at 200.
    Run(1, 0);
    const float z = Pm().origin[2];
    Run(1, 0, 0, BUTTON_FORWARD);
    EXPECT_EQ(Pm().movetype, MOVE_FLY);
    EXPECT_NEAR(Pm().velocity[0], 0.0f, 1e-4f);
    EXPECT_NEAR(Pm().velocity[2], c.climb, 1e-3f);
    EXPECT_NEAR(Pm().origin[2] - z, c.climb * 0.01f, 1e-3f);
  }
}

TEST_F(PmoveTest, JumpingOffALadderLeavesAlongItsNormal) {
  Floor();
  Box(110, -256, 0, 140, 256, 512);
  Ladder(kLadderFront, -32, 0, 110, 32, 400);
  StandAt(kAtLadder, 0);
  Run(1, 0);
  Run(50, 0, 0, BUTTON_FORWARD);
  ASSERT_GT(Pm().origin[2], 100.0f);
  const float x = Pm().origin[0];
  // The jump pushes 270 along the ladder's normal, which is -x here, and one command of gravity
  // gives -8 vertically. The x move is 270 x 0.01 = 2.7.
  Run(1, 0, 0, BUTTON_JUMP);
  EXPECT_EQ(Pm().movetype, MOVE_WALK);
  EXPECT_NEAR(Pm().velocity[0], -270.0f, 1e-3f);
  EXPECT_NEAR(Pm().velocity[1], 0.0f, 1e-4f);
  EXPECT_NEAR(Pm().velocity[2], -8.0f, 1e-3f);
  EXPECT_NEAR(Pm().origin[0], x - 2.7f, 1e-3f);
}

TEST_F(PmoveTest, AwayFromTheLadderThePlayerWalks) {
  Floor();
  Box(110, -256, 0, 140, 256, 512);
  Ladder(kLadderFront, -32, 0, 110, 32, 400);
  StandAt(0, 0);
  // From x 0 the ladder at 106 is out of reach, so holding forward keeps MOVE_WALK.
  Run(1, 0, 0, BUTTON_FORWARD);
  EXPECT_EQ(Pm().movetype, MOVE_WALK);
}

}  // namespace
