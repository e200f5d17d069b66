// Jumping and landing: the jump's speed and arc, the released-button rule, the post-jump
// slowdown and bunny-jump cap, the long jump, and the landing's sound and view punch.
#include "tests/pm-shared/pmove_fixture.h"

#include "host/core/engine.h"

namespace {

// Builds the sound line expected for step file `file`. `%g` prints 0.85 as "0.85" and 1.0 as "1".
std::string Step(int file, float volume) {
  return host::Format("player/pl_step%d.wav %g channel 4 attenuation 0.8 flags 0 pitch 100", file, volume);
}

// The jump speed is 268.32816; taking off two half steps of gravity (4 each at 10 ms) gives
// 260.32816. The first command moves the player by (268.32816 - 4) × 0.01 = 2.6432816.
TEST_F(PmoveTest, AJumpLeavesTheJumpSpeedLessTwoHalfStepsOfGravityAndPeaksFortyFiveUnitsUp) {
  Floor();
  StandAt(0, 0);
  Run(1, 0);
  // Before the jump, onground 0 means the player stands on the floor; after it, -1 means airborne.
  ASSERT_EQ(Pm().onground, 0);
  const float start = Pm().origin[2];

  Run(1, 0, 0, BUTTON_JUMP);
  EXPECT_EQ(Pm().onground, -1);
  EXPECT_NEAR(Pm().velocity[2], 260.32816f, 1e-4f);
  EXPECT_NEAR(Pm().origin[2] - start, 2.6432816f, 1e-4f);

  float highest = Pm().origin[2];
  int highest_command = 1;
  // The command index starts at 2 because the jump is counted as command 1, so highest_command
  // names the command at the top of the arc.
  for (int command = 2; command <= 80; ++command) {
    Run(1, 0);
    if (Pm().origin[2] > highest) {
      highest = Pm().origin[2];
      highest_command = command;
    }
  }
  EXPECT_NEAR(highest - start, 44.99f, 0.01f);
  EXPECT_EQ(highest_command, 34) << "counting the jump as the first";
  EXPECT_EQ(Pm().onground, 0) << "landed again";
  EXPECT_FLOAT_EQ(Pm().origin[2], start);
}

TEST_F(PmoveTest, HoldingJumpAfterLandingJumpsNoMoreUntilItIsReleased) {
  Floor();
  StandAt(0, 0);
  Run(1, 0);
  // 80 held commands cover the whole arc and the landing, so the button is still down when the
  // player touches ground.
  Run(80, 0, 0, BUTTON_JUMP);
  EXPECT_EQ(Pm().onground, 0);
  // Five more held commands neither jump nor add any upward speed.
  Run(5, 0, 0, BUTTON_JUMP);
  EXPECT_EQ(Pm().onground, 0) << "still on the ground with the button held";
  EXPECT_EQ(Pm().velocity[2], 0.0f);

  // One command without the button releases it, so the next press can jump again.
  Run(1, 0);
  Run(1, 0, 0, BUTTON_JUMP);
  EXPECT_EQ(Pm().onground, -1);
  EXPECT_GT(Pm().velocity[2], 200.0f) << "slowed only by what is left of the last jump's slowdown";
}

TEST_F(PmoveTest, AJumpRightAfterAJumpIsSlowedToThreeQuarters) {
  Floor();
  StandAt(0, 0);
  Run(1, 0);
  // A msec of 0 applies no gravity half steps and no fuser2 decay. The speed is therefore exactly
  // 268.32816 × 0.75 = 201.246, and fuser2 is left unchanged.
  Pm().fuser2 = 1315.7894f;
  Run(1, 0, 0, BUTTON_JUMP, 0);
  EXPECT_NEAR(Pm().velocity[2], 201.246f, 1e-3f);
  EXPECT_FLOAT_EQ(Pm().fuser2, 1315.7894f);
}

TEST_F(PmoveTest, AJumpAboveTheBunnyJumpCapLeavesEightTenthsOfIt) {
  Floor();
  StandAt(0, 0);
  Run(1, 0);
  // With a max speed of 250, the jump leaves about 240, which is eight tenths of a cap of 300 (1.2
  // × 250), from a starting speed of 400.
  host::ClientInput().max_speed = 250.0f;
  SetVelocity(400, 0, 0);
  Run(1, 0, 0, BUTTON_JUMP);
  EXPECT_NEAR(HorizontalSpeed(), 239.99f, 0.005f);
}

TEST_F(PmoveTest, ALongJumpNeedsTheServerKeyDuckingAndTheDuckButton) {
  const struct {
    const char *physinfo;
    float up, forward;
  } cases[] = {{"\\slj\\1", 299.33258f, 560.0f}, {"\\slj\\0", 268.32816f, -1.0f}, {"", 268.32816f, -1.0f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.physinfo);
    Fresh();
    Floor();
    StandAt(0, 0);
    // snprintf bounds the copy to the physinfo buffer.
    snprintf(Pm().physinfo, sizeof(Pm().physinfo), "%s", c.physinfo);
    Run(1, 0);
    // Moving, with the duck freshly pressed, then the jump.
    SetVelocity(200, 0, 0);
    // The duck is pressed one command before the jump, so the duck is still fresh and in its
    // transition when the jump arrives.
    Run(1, 400, 0, BUTTON_DUCK);
    Run(1, 400, 0, BUTTON_DUCK | BUTTON_JUMP);
    if (c.forward > 0) {
      EXPECT_NEAR(Pm().velocity[2], c.up - 4.0f - 4.0f, 1e-3f);
      EXPECT_NEAR(Pm().velocity[0], c.forward, 1e-3f);
      // A long jump also pitches the view: the punch angle's pitch is expected to be negative.
      EXPECT_LT(Pm().punchangle[0], 0.0f);
    } else {
      EXPECT_NEAR(Pm().velocity[2], c.up - 4.0f - 4.0f, 1e-3f);
      EXPECT_LT(Pm().velocity[0], 250.0f);
    }
  }
}

TEST_F(PmoveTest, LandingSoundsAndPunchFollowTheFallSpeed) {
  const struct {
    float speed;
    float volume;  // 0: silent
    float roll;
  } cases[] = {{300, 0.85f, 3.9f}, {600, 1.0f, 7.8f}, {270, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.speed);
    host::ClientEngine().sounds.clear();
    Fresh();
    Floor();
    // With the feet 2.5 units up, one 10 ms command at 270 or more units per second (2.7 units or
    // more) reaches the floor.
    StandAt(0, 0, 2.5f - 1.0f / 32);  // feet 2.5 units above the floor
    SetVelocity(0, 0, -c.speed);
    // Scripting the random source makes the choice of step file repeatable.
    host::Engine().random.Script(0);
    Run(1, 0);
    EXPECT_EQ(Pm().onground, 0);
    if (c.volume > 0) {
      ASSERT_EQ(Sounds().size(), 1u);
      EXPECT_EQ(Sounds()[0].substr(0, 14), "player/pl_step");
      EXPECT_NE(Sounds()[0].find(host::Format(" %g ", c.volume)), std::string::npos) << Sounds()[0];
      EXPECT_NEAR(Pm().punchangle[2], c.roll, 1e-4f);
    } else {
      EXPECT_TRUE(Sounds().empty());
      EXPECT_EQ(Pm().punchangle[2], 0.0f);
    }
    // Every case clears the fall speed on landing, whether or not it plays a sound.
    EXPECT_EQ(Pm().flFallVelocity, 0.0f);
  }
}

TEST_F(PmoveTest, TheLandingStepAlternatesFeetAndTakesItsFileFromTheRandomSource) {
  Floor();
  StandAt(0, 0, 2.5f - 1.0f / 32);
  SetVelocity(0, 0, -300);
  host::Engine().random.Script(1);
  Run(1, 0);
  // The first step is the left one (iStepLeft toggles to 1): 1 + 2 selects file 4.
  EXPECT_EQ(Sounds(), std::vector<std::string>{Step(4, 0.85f)});
  EXPECT_EQ(Pm().iStepLeft, 1);
  // After the landing step, the next footstep is timed 300 ms away.
  EXPECT_EQ(Pm().flTimeStepSound, 300);
}

}  // namespace
