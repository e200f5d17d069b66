// What the temporary-entity update will call, called directly until it exists: puffs
// that rise, drift in the wind and hug walls, corpses that sink and land; and the shell
// and muzzle placement every fire event shares.
#include <gtest/gtest.h>

#include <cmath>

#include "cl_dll/events/ev_common.h"
#include "tests/events/events_fixture.h"

namespace {

// The callbacks read the velocity from baseline.origin, so Puff stores vx, vy and vz there on an
// otherwise zeroed temporary entity.
TEMPENTITY Puff(float frame, float vx, float vy, float vz)
{
	TEMPENTITY te{};
	te.entity.curstate.frame = frame;
	te.entity.baseline.origin[0] = vx;
	te.entity.baseline.origin[1] = vy;
	te.entity.baseline.origin[2] = vz;
	return te;
}

// Frame 7 leaves velocity alone, while frame 8 scales it by 0.97 (10 becomes 9.7). Vertical speed
// is capped: 100 becomes 70, but a slow 10 becomes 10 × 0.97 + 0.7 = 10.4.
TEST_F(EventsTest, PuffsSlowAfterTheirSeventhFrame)
{
	TEMPENTITY early = Puff(7, 10, 10, 100);
	EV_SmokeRise(&early, 0.1f, 1.0f);
	EXPECT_FLOAT_EQ(early.entity.baseline.origin[0], 10.0f);
	TEMPENTITY late = Puff(8, 10, 10, 100);
	EV_SmokeRise(&late, 0.1f, 1.0f);
	EXPECT_FLOAT_EQ(late.entity.baseline.origin[0], 9.7f);
	EXPECT_FLOAT_EQ(late.entity.baseline.origin[2], 70.0f) << "rising at most 70";
	TEMPENTITY slow = Puff(8, 0, 0, 10);
	EV_SmokeRise(&slow, 0.1f, 1.0f);
	EXPECT_FLOAT_EQ(slow.entity.baseline.origin[2], 10 * 0.97f + 0.7f);
}

// Frame 6 changes nothing. At frame 7, with the two random draws both 1, x and y each gain 0.075.
TEST_F(EventsTest, WallPuffsDriftWithTheWindAfterTheirSixthFrame)
{
	TEMPENTITY still = Puff(6, 0, 0, 0);
	EV_WallPuff_Wind(&still, 0.1f, 1.0f);
	EXPECT_FLOAT_EQ(still.entity.baseline.origin[0], 0.0f) << "frames up to 6 change nothing";
	// Queues the values the next random calls return, so the wind's direction draws are fixed.
	Answers({1, 1});  // neither direction flips
	TEMPENTITY drifting = Puff(7, 0, 0, 0);
	EV_WallPuff_Wind(&drifting, 0.1f, 1.0f);
	EXPECT_FLOAT_EQ(drifting.entity.baseline.origin[0], 0.075f);
	EXPECT_FLOAT_EQ(drifting.entity.baseline.origin[1], 0.075f);
}

// The wall's normal is -x, so only the y and z parts of the velocity run along it.
TEST_F(EventsTest, PuffsHugTheWallTheyHit)
{
	// Straight into a wall facing -x: nothing of the velocity runs along it.
	TEMPENTITY into = Puff(0, 10, 0, 0);
	pmtrace_t trace{};
	trace.plane.normal[0] = -1;
	EV_HugWalls(&into, &trace);
	EXPECT_NEAR(std::fabs(into.entity.baseline.origin[0]) + std::fabs(into.entity.baseline.origin[1]) +
			std::fabs(into.entity.baseline.origin[2]),
		0.0f, 1e-5f);
	// Slanting in: the part along the wall is kept, 1.5 times as fast.
	TEMPENTITY slanting = Puff(0, 3, 4, 0);
	// For velocity (3, 4, 0) the x part is dropped. The y part is expected at 1.5 × 5 × 0.8 = 6,
	// that is 1.5 × 4.
	EV_HugWalls(&slanting, &trace);
	EXPECT_NEAR(slanting.entity.baseline.origin[0], 0.0f, 1e-5f);
	EXPECT_NEAR(std::fabs(slanting.entity.baseline.origin[1]), 1.5f * 5 * 0.8f, 1e-4f);
	TEMPENTITY none = Puff(0, 0, 0, 0);
	EV_HugWalls(&none, &trace);
	EXPECT_FLOAT_EQ(none.entity.baseline.origin[0], 0.0f) << "a still puff stays still";
}

// fuser[1] holds the time the stay ends. With it at 10, the body holds at time 14.9 and has
// dropped from 50 to 49.5 by 15.0.
TEST_F(EventsTest, CorpsesSinkAfterTheirStayAndLandOnFloors)
{
	TEMPENTITY corpse{};
	corpse.entity.curstate.fuser[1] = 10.0f;  // the stay runs out at 10
	corpse.entity.origin[2] = 50.0f;
	RemoveBody(&corpse, 0.1f, 14.9f);
	EXPECT_FLOAT_EQ(corpse.entity.origin[2], 50.0f);
	RemoveBody(&corpse, 0.1f, 15.0f);
	EXPECT_FLOAT_EQ(corpse.entity.origin[2], 49.5f);

	pmtrace_t wall{}, floor{};
	wall.plane.normal[0] = 1;
	floor.plane.normal[2] = 1;
	// The wall is tried first, so TEFLAG_LANDED is still clear and can show that a sideways normal
	// does not land the body.
	HitBody(&corpse, &wall);
	EXPECT_EQ(corpse.flags & TEFLAG_LANDED, 0);
	// A normal pointing straight up counts as a floor and sets TEFLAG_LANDED.
	HitBody(&corpse, &floor);
	EXPECT_EQ(corpse.flags & TEFLAG_LANDED, TEFLAG_LANDED);
}

// Another player who is ducking fires from 12 units up, while entity 0 fires from 17 whatever the
// ducking.
TEST_F(EventsTest, MuzzlesAndShellsOfOtherPlayersFollowTheirDucking)
{
	event_args_t args = Args(2);
	args.ducking = 1;
	float origin[3] = {0, 0, 0}, muzzle[3];
	EV_GetGunPosition(&args, muzzle, origin);
	EXPECT_FLOAT_EQ(muzzle[2], 12.0f);
	args.entindex = 0;
	EV_GetGunPosition(&args, muzzle, origin);
	EXPECT_FLOAT_EQ(muzzle[2], 17.0f) << "not a player: 17 whatever the ducking";
	// The local player's muzzle height comes from the predicted view height, here raised from the
	// fixture's 17 to 28.
	host::WeaponEngine().view_height[2] = 28.0f;
	args.entindex = 1;
	EV_GetGunPosition(&args, muzzle, origin);
	EXPECT_FLOAT_EQ(muzzle[2], 28.0f) << "the local player's predicted view height";
}

// A positive right scale throws the shell against +right (-60), and reversal flips it (+60). A
// zero or negative scale gives +60, which reversal again flips.
TEST_F(EventsTest, TheShellsSidewaysPushFollowsTheRightScaleAndReversal)
{
	const struct
	{
		float right_scale;
		bool reverse;
		float sideways;  // the velocity along +right
	} cases[] = {{10, false, -60}, {10, true, 60}, {0, false, 60}, {-10, false, 60}, {-10, true, -60}};
	// Since right is (0, -1, 0), velocity along +right is -velocity[1], which the check below
	// reads.
	float forward[3] = {1, 0, 0}, right[3] = {0, -1, 0}, up[3] = {0, 0, 1};
	for (const auto &c : cases)
	{
		// Each case queues 60, 100, 100 anew, so every call draws the same random values.
		Answers({60, 100, 100});
		event_args_t args = Args(2);
		float velocity[3], origin[3];
		EV_GetDefaultShellInfo(&args, args.origin, args.velocity, velocity, origin, forward, right, up, 20, -12,
			c.right_scale, c.reverse);
		EXPECT_FLOAT_EQ(-velocity[1], c.sideways) << c.right_scale << (c.reverse ? " reversed" : "");
	}
}

}  // namespace
