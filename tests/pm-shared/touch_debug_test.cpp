// The touch list's limit, and the movement code's debug outlines.
#include "tests/pm-shared/pmove_fixture.h"

#include "host/core/engine.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

// Registering and setting developer to 1 lets the overflow line reach the console.
TEST_F(PmoveTest, TheTouchListKeepsSixHundredEntitiesAndDropsTheNextWithALine) {
  host::Engine().cvars.Get("developer", "1", 0, "");
  host::Engine().cvars.Set("developer", "1");
  pmove = &Pm();
  Pm().numtouch = 0;
  vec3_t impact = {1, 2, 3};
  // Fills the touch list to MAX_TOUCHENTS (600) with distinct entities, each of which is accepted.
  for (int i = 0; i < MAX_TOUCHENTS; ++i) {
    pmtrace_t tr{};
    tr.ent = i;
    ASSERT_TRUE(PM_AddToTouched(tr, impact)) << i;
  }
  EXPECT_FALSE(host::Engine().console.Contains("Too many entities were touched!"));

  pmtrace_t extra{};
  extra.ent = MAX_TOUCHENTS;
  EXPECT_FALSE(PM_AddToTouched(extra, impact));
  // The rejected entity leaves the count at the limit and prints the overflow line.
  EXPECT_EQ(Pm().numtouch, MAX_TOUCHENTS);
  EXPECT_TRUE(host::Engine().console.Contains("Too many entities were touched!"));
  // Each entry stores the impact vector as its delta velocity, so the last one holds impact[2] =
  // 3.
  EXPECT_FLOAT_EQ(Pm().touchindex[MAX_TOUCHENTS - 1].deltavelocity[2], 3.0f);

  // One already there is not added twice.
  pmtrace_t again{};
  again.ent = 5;
  // Entity 5 is already in the list, so it is refused even though the list is no longer being
  // filled.
  EXPECT_FALSE(PM_AddToTouched(again, impact));
}

TEST_F(PmoveTest, TouchedEntitiesAreKeptWithTheVelocityOfTheImpact) {
  Floor();
  // The door, entity 3, is physent 1 after the world's 0. PM_GetPhysEntInfo maps index 1 back to
  // 3.
  Box(60, -64, 0, 80, 64, 100, "door", 3);
  StandAt(0, 0);
  SetVelocity(300, 0, 0);
  Run(20, 400);
  ASSERT_GE(Pm().numtouch, 1);
  EXPECT_EQ(Pm().touchindex[0].ent, 1);
  EXPECT_EQ(PM_GetPhysEntInfo(Pm().touchindex[0].ent), 3);
  // The player was pushed toward +x into the door, so the stored impact velocity has a positive x
  // component.
  EXPECT_GT(Pm().touchindex[0].deltavelocity[0], 0.0f);
}

TEST_F(PmoveTest, ABoxOutlineOfATwoUnitCubeIsFortyEightParticles) {
  pmove = &Pm();
  const vec3_t mins = {-1, -1, -1}, maxs = {1, 1, 1}, origin = {10, 20, 30};
  PM_DrawBBox(mins, maxs, origin, 111, 0.5f);
  const auto &particles = host::PlayerMove().particles;
  ASSERT_EQ(particles.size(), 48u);
  // The first particle sits at origin (10, 20, 30) plus (1, 1, -1), drawn with colour 111 and a
  // life of 0.5.
  EXPECT_EQ(particles[0], "11 21 29 color 111 life 0.5 zpos 0 zvel 0");
}

TEST_F(PmoveTest, AParticleLineHasAParticleEveryTwoUnitsAndOneWhereItsEndsMeet) {
  pmove = &Pm();
  const vec3_t a = {0, 0, 0}, b = {5, 0, 0};
  // A 5-unit line gives 3 particles.
  PM_ParticleLine(a, b, 4, 1.0f, 1);
  EXPECT_EQ(host::PlayerMove().particles.size(), 3u);
  // A line whose ends meet still gives one particle.
  PM_ParticleLine(a, a, 4, 1.0f, 1);
  EXPECT_EQ(host::PlayerMove().particles.size(), 4u);
  // The fifth argument of PM_ParticleLine becomes the particle's zvel.
  EXPECT_EQ(host::PlayerMove().particles.back(), "0 0 0 color 4 life 1 zpos 0 zvel 1");
}

TEST_F(PmoveTest, TheViewProbeOutlinesTheEntityAhead) {
  Floor();
  // The crate lies 100 units ahead along yaw 0, which is where the player faces at the start.
  Box(100, -16, 0, 132, 16, 72, "crate", 9);
  StandAt(0, 0);
  Run(1, 0);
  pmove = &Pm();
  PM_ViewEntity();
  EXPECT_FALSE(host::PlayerMove().particles.empty());
  const size_t ahead = host::PlayerMove().particles.size();

  // Nothing ahead, nothing drawn; the world itself is never outlined.
  host::PlayerMove().particles.clear();
  // Turning to yaw 180 needs a command to carry the new view angles into the record before probing
  // again.
  Face(180);
  Run(1, 0);
  PM_ViewEntity();
  // Index 0, the world, and index numphysent, one past the last physent, both draw nothing.
  PM_DrawPhysEntBBox(0, 111, 1);
  PM_DrawPhysEntBBox(Pm().numphysent, 111, 1);
  EXPECT_TRUE(host::PlayerMove().particles.empty());
  EXPECT_GT(ahead, 0u);
}

}  // namespace
