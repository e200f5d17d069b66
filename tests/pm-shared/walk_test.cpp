// Walking: acceleration, friction and the speed limit on a flat floor; stepping, sliding
// along walls and ramps; and the parameters every command starts from.
#include "tests/pm-shared/pmove_fixture.h"

#include <cmath>

namespace {

// Each command lasts 0.01 s, as the 2.5 units moved per command at 250 show.
TEST_F(PmoveTest, WalkingAcceleratesByTheFrictionRuleUpToTheClientsMaximumSpeed) {
  Floor();
  StandAt(0, 0);
  host::ClientInput().max_speed = 250.0f;

  // 25 a command while friction takes the stop speed's 4; then x 0.96 + 25.
  const float expected[] = {25, 46, 67, 88, 109};
  for (float speed : expected) {
    Run(1, 400);
    EXPECT_NEAR(Pm().velocity[0], speed, 1e-3f);
  }
  // From 109 on, each command keeps 96%: 109 x 0.96 + 25 = 129.64, and the curve climbs to 237.25
  // by command 12.
  float speed = 109.0f;
  for (int command = 6; command <= 12; ++command) {
    Run(1, 400);
    speed = std::fmin(speed * 0.96f + 25.0f, 250.0f);
    EXPECT_NEAR(Pm().velocity[0], speed, 1e-3f) << "command " << command;
  }
  // From 237.25 the next step would give 252.76, and from 250 it would give 265, so the speed is
  // clamped to 250. At 250 units a second, a 0.01 s command moves 2.5 units.
  for (int command = 13; command <= 20; ++command) {
    const float before = Pm().origin[0];
    Run(1, 400);
    EXPECT_FLOAT_EQ(Pm().velocity[0], 250.0f) << "command " << command;
    EXPECT_NEAR(Pm().origin[0] - before, 2.5f, 1e-4f);
  }
  // onground 0 is standing on the floor, while -1, as the ramp test shows, is no ground. z staying
  // at kStand shows the walk never leaves the floor.
  EXPECT_EQ(Pm().onground, 0);
  EXPECT_EQ(Pm().velocity[1], 0.0f);
  EXPECT_FLOAT_EQ(Pm().origin[2], kStand);
}

TEST_F(PmoveTest, ReleasedTheWalkerLosesFourPercentThenFourUnitsACommandThenStops) {
  Floor();
  StandAt(0, 0);
  // Above the stop speed each command keeps 96%: 250 x 0.96 = 240, then 240 x 0.96 = 230.4.
  SetVelocity(250, 0, 0);
  Run(1, 0);
  EXPECT_NEAR(Pm().velocity[0], 240.0f, 1e-3f);
  Run(1, 0);
  EXPECT_NEAR(Pm().velocity[0], 230.4f, 1e-3f);

  // Below the stop speed friction takes a fixed 4 a command, then the walk stops below 1.
  SetVelocity(99, 0, 0);
  Run(1, 0);
  EXPECT_NEAR(Pm().velocity[0], 95.0f, 1e-3f);
  // 4.5 - 4 = 0.5, which is below 1, so the velocity is set to 0 rather than left at 0.5, and a
  // further command keeps it at 0.
  SetVelocity(4.5f, 0, 0);
  Run(1, 0);
  EXPECT_EQ(Pm().velocity[0], 0.0f);
  Run(1, 0);
  EXPECT_EQ(Pm().velocity[0], 0.0f);
}

TEST_F(PmoveTest, ARequestAboveTheMaximumSpeedIsScaledBeforeAcceleration) {
  Floor();
  StandAt(0, 0);
  host::ClientInput().max_speed = 250.0f;
  // Forward 400 and side 400 make a request of length 565.69. Scaled to 250, each becomes 400 x
  // 250 / 565.69 = 176.78, and the command itself is rewritten.
  Run(1, 400, 400);
  EXPECT_NEAR(Pm().cmd.forwardmove, 176.78f, 0.01f);
  EXPECT_NEAR(Pm().cmd.sidemove, 176.78f, 0.01f);
  EXPECT_FLOAT_EQ(Pm().maxspeed, 250.0f);

  // No client limit: the engine's maximum stays.
  host::ClientInput().max_speed = 0.0f;
  Run(1, 100);
  EXPECT_FLOAT_EQ(Pm().maxspeed, 320.0f);
}

TEST_F(PmoveTest, AFrozenPlayerIgnoresTheKeysButStillFalls) {
  Floor();
  Place(0, 0, 100);
  Pm().flags |= PMF_FROZEN;
  Run(1, 400, 400);
  EXPECT_EQ(Pm().cmd.forwardmove, 0.0f);
  EXPECT_EQ(Pm().velocity[0], 0.0f);
  // Gravity still acts: one 0.01 s command gives -8 units a second, while the zeroed forward move
  // leaves x at 0.
  EXPECT_NEAR(Pm().velocity[2], -8.0f, 1e-4f);
  EXPECT_LT(Pm().origin[2], 100.0f);
}

TEST_F(PmoveTest, FlyingWithoutALadderFallsBackToWalkingInTheSameCommand) {
  Floor();
  StandAt(0, 0);
  Pm().movetype = MOVE_FLY;
  // With no ladder nearby, MOVE_FLY turns back into MOVE_WALK during this same command.
  Run(1, 0);
  EXPECT_EQ(Pm().movetype, MOVE_WALK);
}

TEST_F(PmoveTest, OutsideMultiplayerWalkingResetsFrictionAfterEveryCommand) {
  Floor();
  StandAt(0, 0);
  // max_clients 1 means single play (multiplayer 0), where friction is set back to 1 after the
  // command. With 32 clients, a friction of 0.5 stays as set.
  host::ClientEngine().max_clients = 1;
  Pm().friction = 0.5f;
  Run(1, 0);
  EXPECT_EQ(Pm().multiplayer, 0);
  EXPECT_FLOAT_EQ(Pm().friction, 1.0f);

  host::ClientEngine().max_clients = 32;
  Pm().friction = 0.5f;
  Run(1, 0);
  EXPECT_FLOAT_EQ(Pm().friction, 0.5f);
}

TEST_F(PmoveTest, AnEighteenUnitStepIsClimbedANineteenUnitOneStops) {
  const struct {
    float height;
    bool climbed;
  } cases[] = {{18, true}, {19, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.height);
    Fresh();
    Floor();
    // The box starts at x 40. A step of 18 is climbed, leaving the player at kStand + 18 on top. A
    // step of 19 stops the player at 40 - 16 - 1/32: the box face less the 16-unit half width and
    // a 1/32 gap.
    Box(40, -64, 0, 200, 64, c.height);
    StandAt(0, 0);
    host::ClientInput().max_speed = 250.0f;
    Run(60, 400);
    if (c.climbed) {
      EXPECT_GT(Pm().origin[0], 56.0f);
      EXPECT_FLOAT_EQ(Pm().origin[2], kStand + c.height);
      EXPECT_EQ(Pm().onground, 0);
    } else {
      EXPECT_FLOAT_EQ(Pm().origin[0], 40 - 16 - 1.0f / 32);
      EXPECT_FLOAT_EQ(Pm().origin[2], kStand);
    }
  }
}

TEST_F(PmoveTest, AFortyFiveDegreeRampHoldsAPlayerASteeperOneLetsItSlide) {
  // 45 degrees: normal z 0.707, ground.
  Floor();
  // The ramp rises 400 over 400 units of x, which is 45 degrees.
  Ramp(-200, -200, 0, 200, 200, 400, host::Rise::PlusX);
  Place(0, 0, 300);
  Run(150, 0);
  EXPECT_EQ(Pm().onground, 0);
  // After 150 commands to settle, the player must not creep: 20 more commands leave x and z
  // unchanged.
  const float rest[3] = {Pm().origin[0], Pm().origin[1], Pm().origin[2]};
  Run(20, 0);
  EXPECT_EQ(Pm().onground, 0);
  EXPECT_FLOAT_EQ(Pm().origin[0], rest[0]);
  EXPECT_FLOAT_EQ(Pm().origin[2], rest[2]);

  // Normal z 0.5: never ground, the player slides down toward the low side.
  Fresh();
  Floor();
  // A rise of 400 x sqrt(3) over 400 is 60 degrees.
  Ramp(-200, -200, 0, 200, 200, 400 * std::sqrt(3.0f), host::Rise::PlusX);
  Place(0, 0, 500);
  Run(60, 0);
  EXPECT_EQ(Pm().onground, -1);
  const float x = Pm().origin[0], z = Pm().origin[2];
  Run(10, 0);
  EXPECT_EQ(Pm().onground, -1);
  EXPECT_LT(Pm().origin[0], x);
  EXPECT_LT(Pm().origin[2], z);
  EXPECT_LT(Pm().velocity[0], 0.0f);
}

TEST_F(PmoveTest, AWalkIntoAWallSlidesAlongItAndACornerStopsIt) {
  Floor();
  Box(100, -2048, 0, 120, 2048, 200);  // a wall across x
  StandAt(0, 0);
  Face(45);
  host::ClientInput().max_speed = 250.0f;
  // Up to speed at yaw 45, short of the wall.
  Run(20, 400);
  ASSERT_LT(Pm().origin[0], 100 - 16);
  EXPECT_NEAR(Pm().velocity[0], 176.78f, 0.01f);
  EXPECT_NEAR(Pm().velocity[1], 176.78f, 0.01f);
  while (Pm().origin[0] < 100 - 16 - 1.0f / 32 - 1e-3f) Run(1, 400);
  EXPECT_NEAR(Pm().velocity[0], 0.0f, 1e-4f);
  EXPECT_NEAR(Pm().velocity[1], 176.78f, 0.01f);

  // A second wall across y makes a corner.
  Box(-2048, 200, 0, 2048, 220, 200);
  // Against the second wall the remaining y motion is clipped too, so both parts end at exactly 0,
  // and five more commands do not move the player.
  Run(60, 400);
  EXPECT_EQ(Pm().velocity[0], 0.0f);
  EXPECT_EQ(Pm().velocity[1], 0.0f);
  const float stopped[2] = {Pm().origin[0], Pm().origin[1]};
  Run(5, 400);
  EXPECT_FLOAT_EQ(Pm().origin[0], stopped[0]);
  EXPECT_FLOAT_EQ(Pm().origin[1], stopped[1]);
  EXPECT_FLOAT_EQ(stopped[1], 200 - 16 - 1.0f / 32);
}

TEST_F(PmoveTest, AConveyorCarriesAStandingPlayerAndIsTakenOutOfItsVelocity) {
  Floor();
  StandAt(0, 0);
  host::PlayerMove().conveyor = {100, 0, 0};
  // 100 units a second over ten 0.01 s commands carries the player 10 units. Yet velocity[0] stays
  // 0, because the push is kept in basevelocity rather than in velocity.
  Run(10, 0);
  EXPECT_NEAR(Pm().origin[0], 10.0f, 1e-3f);
  EXPECT_EQ(Pm().velocity[0], 0.0f);
  EXPECT_FLOAT_EQ(Pm().basevelocity[0], 100.0f);
}

TEST_F(PmoveTest, ACommandOfNoTimeMovesNothing) {
  Floor();
  StandAt(0, 0);
  SetVelocity(200, 0, 0);
  Pm().flTimeStepSound = 120;
  // The last argument gives the command no time. frametime is then 0, so neither the origin nor
  // the step-sound timer of 120 changes, despite a velocity of 200.
  Run(1, 400, 0, 0, 0);
  EXPECT_FLOAT_EQ(Pm().origin[0], 0.0f);
  EXPECT_EQ(Pm().flTimeStepSound, 120);
  EXPECT_EQ(Pm().frametime, 0.0f);
}

}  // namespace
