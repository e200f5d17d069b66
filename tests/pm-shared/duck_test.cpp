// Ducking: the transition's eye height and timing, ducking in the air, ducked speed, and
// standing up only where the standing hull fits.
#include "tests/pm-shared/pmove_fixture.h"

namespace {

// Counting the press as command 0, the duck has not completed at command 39 (390 ms) and has
// completed at command 40 (400 ms at 10 ms each).
TEST_F(PmoveTest, AHeldDuckLowersTheEyeOnTheSplineAndCompletesFourHundredMillisecondsAfterThePress) {
  Floor();
  StandAt(0, 0);
  // One plain command settles the player on the floor, so the origin read next is the standing
  // one.
  Run(1, 0);
  const float standing = Pm().origin[2];

  // The first command with the button held starts the transition: the eye is still at the standing
  // 17 and bInDuck stays set while the transition runs.
  Run(1, 0, 0, BUTTON_DUCK);
  EXPECT_FLOAT_EQ(Pm().view_ofs[2], 17.0f);
  EXPECT_EQ(Pm().bInDuck, 1);
  // Twenty more commands bring the player to 21 ducked commands, 210 ms in, and the eye is
  // expected at 5.5 at that point.
  Run(20, 0, 0, BUTTON_DUCK);
  EXPECT_NEAR(Pm().view_ofs[2], 5.5f, 1e-3f);
  Run(19, 0, 0, BUTTON_DUCK);
  EXPECT_EQ(Pm().flags & PMF_DUCKING, 0) << "39 commands after the press";
  Run(1, 0, 0, BUTTON_DUCK);
  EXPECT_NE(Pm().flags & PMF_DUCKING, 0) << "40 commands after the press";
  EXPECT_EQ(Pm().usehull, 1);
  EXPECT_FLOAT_EQ(Pm().view_ofs[2], 12.0f);
  // On completion the hull's centre drops 18 units, so the smaller hull still rests on the floor,
  // and onground 0 rather than -1 shows it has not left the ground.
  EXPECT_FLOAT_EQ(Pm().origin[2], standing - 18.0f);
  EXPECT_EQ(Pm().onground, 0);
  EXPECT_EQ(Pm().bInDuck, 0);
}

TEST_F(PmoveTest, ADuckPressedInTheAirCompletesAtOnceWithoutMoving) {
  Floor();
  Place(0, 0, 200);
  // In the air the single ducked command already switches to hull 1 and an eye height of 12.
  Run(1, 0, 0, BUTTON_DUCK);
  EXPECT_NE(Pm().flags & PMF_DUCKING, 0);
  EXPECT_EQ(Pm().usehull, 1);
  EXPECT_FLOAT_EQ(Pm().view_ofs[2], 12.0f);
  // Only gravity moved it: a command's fall from rest.
  EXPECT_NEAR(Pm().origin[2], 200.0f - 0.04f, 1e-3f);
}

TEST_F(PmoveTest, DuckedMovementIsAThirdOfTheMaximumSpeed) {
  Floor();
  StandAt(0, 0);
  // With a max speed of 250, the ducked speed is expected to settle at 83.25, which is 250 ×
  // 0.333.
  host::ClientInput().max_speed = 250.0f;
  // Sixty commands (600 ms) pass the 400 ms the duck takes, and the next 100 let the speed settle.
  Run(60, 400, 0, BUTTON_DUCK);
  ASSERT_NE(Pm().flags & PMF_DUCKING, 0);
  Run(100, 400, 0, BUTTON_DUCK);
  EXPECT_NEAR(Pm().velocity[0], 83.25f, 1e-3f);
}

TEST_F(PmoveTest, ReleasingDuckStandsOnlyWhereTheStandingHullFits) {
  // Ducked on a floor at z 0, the centre sits at 18 + 1/32. The standing hull would then reach
  // about 18 + 18 + 36 = 72, so a ceiling at 60 blocks standing and one at 80 leaves room.
  const struct {
    float ceiling;
    bool stands;
  } cases[] = {{60, false}, {80, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ceiling);
    Fresh();
    Floor();
    StandAt(0, 0);
    Run(1, 0);
    // 45 ducked commands are more than the 40 the duck needs.
    Run(45, 0, 0, BUTTON_DUCK);
    ASSERT_NE(Pm().flags & PMF_DUCKING, 0);
    const float ducked = Pm().origin[2];
    // Ducked under a ceiling.
    Box(-64, -64, c.ceiling, 64, 64, c.ceiling + 16);
    // This command carries no duck button, so it is the release that tries to stand.
    Run(1, 0);
    if (c.stands) {
      EXPECT_EQ(Pm().flags & PMF_DUCKING, 0);
      EXPECT_EQ(Pm().usehull, 0);
      EXPECT_FLOAT_EQ(Pm().view_ofs[2], 17.0f);
      EXPECT_FLOAT_EQ(Pm().origin[2], ducked + 18.0f);
    } else {
      EXPECT_NE(Pm().flags & PMF_DUCKING, 0);
      EXPECT_EQ(Pm().usehull, 1);
      EXPECT_FLOAT_EQ(Pm().view_ofs[2], 12.0f);
      EXPECT_FLOAT_EQ(Pm().origin[2], ducked);
    }
  }
}

TEST_F(PmoveTest, TheServersNoDuckBitKeepsThePlayerStanding) {
  Floor();
  StandAt(0, 0);
  // With bit 16 of iuser3 set before the press, 50 held commands still leave the player standing
  // on hull 0.
  Pm().iuser3 = 16;
  Run(50, 0, 0, BUTTON_DUCK);
  EXPECT_EQ(Pm().flags & PMF_DUCKING, 0);
  EXPECT_EQ(Pm().usehull, 0);

  // Set while ducked, it stands the player up.
  Pm().iuser3 = 0;
  // The release command makes the next held button count as a fresh press.
  Run(1, 0);
  Run(45, 0, 0, BUTTON_DUCK);
  ASSERT_NE(Pm().flags & PMF_DUCKING, 0);
  Pm().iuser3 = 16;
  // Once the bit is set again, the player stands up even though the button is still held.
  Run(1, 0, 0, BUTTON_DUCK);
  EXPECT_EQ(Pm().flags & PMF_DUCKING, 0);
  EXPECT_EQ(Pm().usehull, 0);
}

}  // namespace
