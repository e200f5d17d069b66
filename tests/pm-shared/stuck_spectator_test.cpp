// Freeing a stuck player on the client and on the server, player slots beyond the stuck
// tables, and spectator movement.
#include "tests/pm-shared/pmove_fixture.h"

#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

TEST_F(PmoveTest, OnTheClientAPlayerInTheFloorIsFreedInOneCommandByTheFirstFreeOffset) {
  Floor();
  StandAt(0, 0, -0.1f - 1.0f / 32);  // 0.1 into the floor
  const float z = Pm().origin[2];
  Run(1, 0);
  // The third offset, 0.125 up, is the first that is free.
  EXPECT_FLOAT_EQ(Pm().origin[2], z + 0.125f);
  EXPECT_TRUE(host::PlayerMove().stuck_touches.empty());
}

TEST_F(PmoveTest, OnTheServerOneOffsetIsTriedEveryFiftiethOfASecondAndSmallOnesDoNotMove) {
  Floor();
  StandAt(0, 0, -0.1f - 1.0f / 32);
  const float z = Pm().origin[2];
  Pm().server = 1;
  host::Engine().clock.Set(10.0);

  Run(1, 0);  // offset 0: deeper
  EXPECT_EQ(host::PlayerMove().stuck_touches, std::vector<std::string>{"0"});
  Run(3, 0);  // the same time: nothing tried
  EXPECT_EQ(host::PlayerMove().stuck_touches.size(), 1u);
  host::Engine().clock.Set(10.06);
  Run(1, 0);  // offset 1: in place
  EXPECT_EQ(host::PlayerMove().stuck_touches.size(), 2u);
  EXPECT_FLOAT_EQ(Pm().origin[2], z);
  host::Engine().clock.Set(10.12);
  Run(1, 0);  // offset 2 is free, but a small nudge: the player stays
  EXPECT_EQ(host::PlayerMove().stuck_touches.size(), 3u);
  EXPECT_FLOAT_EQ(Pm().origin[2], z);
  EXPECT_EQ(rgStuckLast[0][1], 0) << "the counter starts over";
}

TEST_F(PmoveTest, APlayerHoldingJumpInsideAnotherClimbsOnTopOfIt) {
  Floor();
  Box(-16, -16, 0, 16, 16, 72, "player", 2, 1);
  // A unit above the floor, so that the nudge tried finds the other player, not the floor.
  StandAt(0, 0, 1);
  host::Engine().clock.Set(5.0);
  Run(1, 0);
  EXPECT_FLOAT_EQ(Pm().origin[2], kStand + 1) << "stuck while no button is held";
  host::Engine().clock.Set(5.1);
  Run(1, 0, 0, BUTTON_JUMP);
  // Lifted 72 units onto the other player, where the held button then jumps.
  EXPECT_GE(Pm().origin[2], kStand + 1 + 72.0f);
  EXPECT_GT(Pm().velocity[2], 200.0f);
}

TEST_F(PmoveTest, APlayerSlotBeyondTheStuckTablesUsesNoEntryAndTheClientStillFreesIt) {
  Floor();
  StandAt(0, 0, -0.1f - 1.0f / 32);
  Pm().player_index = 40;
  const float z = Pm().origin[2];
  Run(1, 0);
  EXPECT_FLOAT_EQ(Pm().origin[2], z + 0.125f);

  // No counter: every ask reads entry 0 and nothing advances.
  pmove = &Pm();
  float offset[3] = {1, 1, 1};
  EXPECT_EQ(PM_GetRandomStuckOffsets(40, 1, offset), 0);
  EXPECT_EQ(PM_GetRandomStuckOffsets(40, 1, offset), 0);
  EXPECT_FLOAT_EQ(offset[2], -0.125f);
  PM_ResetStuckOffsets(40, 1);
  EXPECT_EQ(PM_GetRandomStuckOffsets(-1, 0, offset), 0);

  // No check time: on the server every command tries its offset.
  StandAt(0, 0, -0.1f - 1.0f / 32);
  Pm().server = 1;
  host::Engine().clock.Set(3.0);
  Run(3, 0);
  EXPECT_EQ(host::PlayerMove().stuck_touches.size(), 3u);
}

TEST_F(PmoveTest, TheStuckTableHoldsSmallNudgesThenLargeOnes) {
  pmove = &Pm();
  PM_CreateStuckTable();
  const struct {
    int index;
    float x, y, z;
  } cases[] = {{0, 0, 0, -0.125f},
               {2, 0, 0, 0.125f},
               {3, 0, -0.125f, 0},
               {8, 0.125f, 0, 0},
               {9, -0.125f, -0.125f, -0.125f},
               {10, -0.125f, -0.125f, 0.125f},
               {16, 0.125f, 0.125f, 0.125f},
               {19, 0, 0, 6},
               {20, 0, -2, 0},
               {25, 2, 0, 0},
               {26, -2, -2, 0},
               {27, -2, 0, 0},
               {52, 2, 2, 6},
               {53, 0, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_FLOAT_EQ(rgv3tStuckTable[c.index][0], c.x);
    EXPECT_FLOAT_EQ(rgv3tStuckTable[c.index][1], c.y);
    EXPECT_FLOAT_EQ(rgv3tStuckTable[c.index][2], c.z);
  }
}

TEST_F(PmoveTest, ARoamingSpectatorSlowsByOneAndAHalfTimesFrictionWithoutMoving) {
  Floor();
  Place(0, 0, 100);
  Pm().iuser1 = 3;
  iJumpSpectator = 0;  // no camera jump pending (the spectator's start camera asks for one)
  SetVelocity(300, 0, 0);
  Run(1, 0);
  EXPECT_NEAR(Pm().velocity[0], 282.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Pm().origin[0], 0.0f);
  EXPECT_FLOAT_EQ(Pm().origin[2], 100.0f);

  // With input it flies, up to the spectator speed.
  host::PlayerMove().movevars.maxspeed = 1000.0f;
  SetVelocity(0, 0, 0);
  Run(200, 400, 0, 0, 10, 400);
  EXPECT_NEAR(std::sqrt(Pm().velocity[0] * Pm().velocity[0] + Pm().velocity[2] * Pm().velocity[2]), 500.0f, 0.5f);
  EXPECT_GT(Pm().origin[2], 100.0f);
}

TEST_F(PmoveTest, ASpectatorJumpTargetIsTakenOnce) {
  Floor();
  Place(0, 0, 100);
  Pm().iuser1 = 3;
  SetVelocity(50, 0, 0);
  iJumpSpectator = 1;
  vJumpOrigin[0] = 300;
  vJumpOrigin[1] = -20;
  vJumpOrigin[2] = 64;
  vJumpAngles[1] = 90;
  Run(1, 0);
  EXPECT_EQ(iJumpSpectator, 0);
  EXPECT_FLOAT_EQ(Pm().origin[0], 300.0f);
  EXPECT_FLOAT_EQ(Pm().origin[2], 64.0f);
  EXPECT_FLOAT_EQ(Pm().velocity[0], 0.0f);
  Run(1, 400);
  EXPECT_GT(Pm().origin[0], 300.0f) << "the next command roams again";
}

TEST_F(PmoveTest, AnObserverSitsOnTheWatchedPlayer) {
  Floor();
  Box(184, -16, 0, 216, 16, 72, "player", 7, 1);
  Place(0, 0, 100);
  Pm().iuser1 = 4;
  Pm().iuser2 = 7;
  Run(1, 400);
  EXPECT_FLOAT_EQ(Pm().origin[0], 200.0f);
  EXPECT_FLOAT_EQ(Pm().origin[2], 36.0f);
  EXPECT_EQ(PM_GetPhysEntInfo(1), 7);
  EXPECT_EQ(PM_GetPhysEntInfo(Pm().numphysent), -1);
  EXPECT_EQ(PM_GetPhysEntInfo(-1), -1);
}

}  // namespace
