// The temporary-entity update: ageing and fading, motion, animation, bounces, owners,
// drawing, and the prediction states around it.
#include <cmath>

#include "cl_dll/events/ev_handlers.h"
#include "tests/effects/effects_fixture.h"

namespace {

// Each test builds temporary entities with Make, runs Update with a frame time and a client time,
// then reads back the entity's fields, the drawn list, the recorded damps and whether IsActive
// still finds the entity.
class TempEntUpdate : public EffectsTest
{
protected:
	// The drawn and damps records and the refuse switch are cleared before each test, so draws and
	// bounces from one test never count in the next.
	void SetUp() override
	{
		EffectsTest::SetUp();
		drawn.clear();
		damps.clear();
		refuse = false;
	}
};

TEST_F(TempEntUpdate, ZeroFrameTimeDrawsEveryEntityAndMovesNone)
{
	const float velocity[3] = {100, 0, 0};
	TEMPENTITY *moving = Make(TEFLAG_GRAVITY, nullptr, velocity);
	TEMPENTITY *hidden = Make(TEFLAG_NO_MODEL);
	moving->die = 0.5f;  // already past: a zero frame ends nothing either
	Update(0.0, 1.0);
	// Only the entity with a model is drawn; the TEFLAG_NO_MODEL one stays active without being
	// drawn.
	EXPECT_EQ(drawn, std::vector<cl_entity_t *>{&moving->entity});
	EXPECT_EQ(moving->entity.origin[0], 0.0f);
	EXPECT_TRUE(IsActive(moving));
	EXPECT_TRUE(IsActive(hidden));
	// Zero pushed states means every prediction state pushed during the update was popped again.
	EXPECT_EQ(host::EventEngine().pushed_states, 0);
}

TEST_F(TempEntUpdate, GravityMovesAndPullsDown)
{
	const float velocity[3] = {100, 0, 0};
	TEMPENTITY *te = Make(TEFLAG_GRAVITY, nullptr, velocity);
	Update(0.1, 1.1);
	Update(0.1, 1.2);
	// Two frames of 0.1 s at 100 units per second move x by 20; y is untouched, and z falls below
	// zero only through gravity.
	EXPECT_NEAR(te->entity.origin[0], 20.0f, 1e-4);
	EXPECT_NEAR(te->entity.origin[1], 0.0f, 1e-4);
	EXPECT_NEAR(te->entity.origin[2], -8.0f, 1e-4);
}

TEST_F(TempEntUpdate, FadingEntityFadesThenEnds)
{
	struct Case
	{
		float fadeSpeed;
		bool survives;
	};
	for (const Case c : {Case{1.0f, true}, Case{2.0f, false}})
	{
		// Emptying the active list keeps the first case's entity out of the second case.
		active = nullptr;
		TEMPENTITY *te = Make(TEFLAG_FADE_OUT);
		te->die = 0.5f;
		te->fadeSpeed = c.fadeSpeed;
		te->entity.baseline.renderamt = 200;
		te->entity.curstate.rendermode = kRenderNormal;
		// At time 1.0 the entity is half a second past its die time of 0.5: speed 1 is expected to
		// leave 100 of the 200 baseline in a translucent mode, and speed 2 to end the entity.
		Update(0.1, 1.0);
		EXPECT_EQ(IsActive(te), c.survives) << "fade speed " << c.fadeSpeed;
		if (c.survives)
		{
			EXPECT_EQ(te->entity.curstate.renderamt, 100);
			EXPECT_EQ(te->entity.curstate.rendermode, kRenderTransTexture);
		}
		else
		{
			EXPECT_EQ(freeList, te) << "an ended entity goes to the front of the free list";
		}
	}
}

TEST_F(TempEntUpdate, BounceReflectsOrStops)
{
	host::World().Clear();
	Wall(-500, 0, "concrete");  // the floor is the wall's face at x = 0
	struct Case
	{
		float bounceFactor;
		float expectVelocityX;
		float expectPitch;
	};
	// A factor of 1 turns the x velocity of -100 into +100, and a factor of 0 stops it; the pitch
	// of 10 is expected to stay with a full bounce and drop to 9 without one.
	for (const Case c : {Case{1.0f, 100.0f, 10.0f}, Case{0.0f, 0.0f, 9.0f}})
	{
		active = nullptr;
		const float origin[3] = {5, 0, 0};
		const float velocity[3] = {-100, 0, 0};
		TEMPENTITY *te = Make(TEFLAG_HIT_WORLD, origin, velocity);
		te->bounceFactor = c.bounceFactor;
		te->entity.angles[0] = 10.0f;
		te->entity.angles[1] = 30.0f;
		te->hitSound = 1;
		damps.clear();
		// In 0.1 s the entity would move 10 units from x 5, past the wall face at 0, so it hits
		// the wall within this frame.
		Update(0.1, 1.0);
		// The test reads the entity's velocity from baseline.origin.
		EXPECT_NEAR(te->entity.baseline.origin[0], c.expectVelocityX, 1e-3) << "bounce " << c.bounceFactor;
		EXPECT_NEAR(te->entity.angles[0], c.expectPitch, 1e-4);
		EXPECT_NEAR(te->entity.origin[0], 0.0f, 0.05f) << "stopped at the wall";
		ASSERT_EQ(damps.size(), 1u);
		// Because hitSound is set, exactly one damp is recorded for the hit, and it equals the
		// bounce factor.
		EXPECT_EQ(damps[0], c.bounceFactor);
	}
}

TEST_F(TempEntUpdate, GravityEntityComesToRestOnAFloor)
{
	const float origin[3] = {0, 0, 2};
	const float velocity[3] = {0, 0, -50};
	TEMPENTITY *te = Make(TEFLAG_HIT_WORLD | TEFLAG_GRAVITY | TEFLAG_ROTATE, origin, velocity);
	Wall(-1, 1, "concrete");  // stays out of the way
	host::World().Clear();
	host::Brush floor;
	floor.mins = {-500, -500, -16};
	floor.maxs = {500, 500, 0};
	floor.texture = "concrete";
	// The floor's top face is at z 0; from z 2, falling at 50 units per second for 0.1 s, the
	// entity lands on it this frame.
	ASSERT_EQ(host::World().AddBrush(floor, 0, 0), "");
	host::RefreshEntityLists();
	te->entity.angles[0] = 20.0f;
	Update(0.1, 1.0);
	// Coming to rest clears gravity, rotation and world collision, and zeroes the pitch and the
	// vertical velocity.
	EXPECT_EQ(te->flags & (TEFLAG_GRAVITY | TEFLAG_ROTATE | TEFLAG_HIT_WORLD), 0);
	EXPECT_EQ(te->entity.angles[0], 0.0f);
	EXPECT_NEAR(te->entity.origin[2], 0.0f, 0.05f);
	EXPECT_EQ(te->entity.baseline.origin[2], 0.0f);
}

TEST_F(TempEntUpdate, HitAllPassesThroughItsOwner)
{
	Wall(50, 60, "concrete", 7);  // entity 7's brush
	const float velocity[3] = {1000, 0, 0};
	TEMPENTITY *owned = Make(TEFLAG_HIT_ALL, nullptr, velocity);
	owned->clientIndex = 7;
	owned->bounceFactor = 1.0f;
	TEMPENTITY *other = Make(TEFLAG_HIT_ALL, nullptr, velocity);
	other->clientIndex = 3;
	// At 1000 units per second both would travel 100 units; the brush of entity 7 spans x 50 to
	// 60.
	Update(0.1, 1.0);
	EXPECT_NEAR(owned->entity.origin[0], 100.0f, 1e-3) << "its own owner is no obstacle";
	EXPECT_LT(other->entity.origin[0], 51.0f) << "another's entity stops it";
}

TEST_F(TempEntUpdate, BodySurvivesItsAnimationWrapUndrawn)
{
	TEMPENTITY *body = Make(TEFLAG_ANIMATE | TEFLAG_BODY);
	body->entity.curstate.framerate = 10.0f;
	body->entity.curstate.frame = 9.5f;
	TEMPENTITY *plain = Make(TEFLAG_ANIMATE);
	plain->entity.curstate.framerate = 10.0f;
	plain->entity.curstate.frame = 9.5f;
	// Frame 9.5 advanced at 10 frames per second for 0.1 s reaches 10.5; the body wraps to 0.5 and
	// keeps its die time of 100, while the plain one ends at the client time.
	Update(0.1, 1.0);
	EXPECT_TRUE(IsActive(body));
	EXPECT_EQ(body->die, 100.0f);
	EXPECT_NEAR(body->entity.curstate.frame, 0.5f, 1e-4);
	EXPECT_EQ(drawn, std::vector<cl_entity_t *>{}) << "neither is drawn in the frame it wraps";
	EXPECT_EQ(plain->die, 1.0f) << "a non-looping animation ends its entity";
}

TEST_F(TempEntUpdate, RefusedDrawEndsUnlessKept)
{
	refuse = true;
	TEMPENTITY *plain = Make(TEFLAG_FADE_OUT);
	TEMPENTITY *kept = Make(TEFLAG_KEEP_UNDRAWN);
	// A refused draw sets plain's die time to the client time and drops its fade flag, so it ends
	// at the next update instead of fading.
	Update(0.1, 1.0);
	EXPECT_EQ(plain->die, 1.0f);
	EXPECT_EQ(plain->flags & TEFLAG_FADE_OUT, 0);
	EXPECT_EQ(kept->die, 100.0f);
	Update(0.1, 1.1);
	EXPECT_FALSE(IsActive(plain));
	EXPECT_TRUE(IsActive(kept));
}

TEST_F(TempEntUpdate, FollowOwnerWithoutOwnerKeepsItsOrigin)
{
	const float origin[3] = {5, 6, 7};
	TEMPENTITY *orphan = Make(TEFLAG_FOLLOW_OWNER, origin);
	orphan->clientIndex = 900;  // no such entity
	cl_entity_t &owner = host::Entities().Make(9);
	owner.origin[0] = 100;
	TEMPENTITY *follower = Make(TEFLAG_FOLLOW_OWNER, origin);
	follower->clientIndex = 9;
	follower->tentOffset[2] = 10;
	// The follower takes its owner's origin plus tentOffset, giving (100, 0, 10); the orphan has
	// no owner at index 900 and keeps (5, 6, 7).
	Update(0.1, 1.0);
	EXPECT_EQ(Vector(orphan->entity.origin), Vector(5, 6, 7));
	EXPECT_EQ(Vector(follower->entity.origin), Vector(100, 0, 10));
}

TEST_F(TempEntUpdate, PredictionStatesOnlyAroundWorkAndBalanced)
{
	Update(0.1, 1.0);
	EXPECT_TRUE(Lines(Effects(), "EV_").empty()) << "an empty active list touches no prediction state";
	Make(TEFLAG_GRAVITY);
	Update(0.1, 1.1);
	// The update with work and the zero-length update each push and pop the states once, which
	// gives two of each.
	Update(0.0, 1.1);
	EXPECT_EQ(Lines(Effects(), "EV_PushPMStates").size(), 2u);
	EXPECT_EQ(Lines(Effects(), "EV_PopPMStates").size(), 2u);
	EXPECT_EQ(host::EventEngine().pushed_states, 0);
}

TEST_F(TempEntUpdate, FlickerLightInItsFrameSlot)
{
	TEMPENTITY *te = Make(TEFLAG_FLICKER_LIGHT);
	te->entity.origin[0] = 3;
	te->entity.curstate.effects = 1;  // the first update's slot
	Update(0.1, 1.0);
	// The light sits at the entity's origin and expires 0.01 after the client time of 1.0.
	EXPECT_EQ(host::LiveLights(1.0f), std::vector<std::string>{"3 0 0 radius 60 colour 255 120 0 die 1.01"});
}

// A corpse freed by the update leaves the corpse table: its record may come back as a
// shell, and a round reset must not end that shell.
TEST_F(TempEntUpdate, FreedCorpseIsForgottenByTheRoundReset)
{
	host::EventEngine().tempents.Reset(1);
	float origin[3] = {0, 0, 50};
	float angles[3] = {0, 0, 0};
	CreateCorpse(origin, angles, "models/rshell.mdl", 1.0f, 0, 0);
	TEMPENTITY **pool = host::EventEngine().tempents.ActiveList();
	TEMPENTITY *corpse = *pool;
	ASSERT_NE(corpse, nullptr);
	ASSERT_EQ(corpse->callback, RemoveBody);
	// Setting the die time in the past and clearing the fade flag makes this update end the corpse
	// at once instead of fading it.
	corpse->die = 0.5f;
	corpse->flags &= ~TEFLAG_FADE_OUT;
	HUD_TempEntUpdate(0.1, 1.0, 800, host::EventEngine().tempents.FreeList(), pool, Draw, Sound);
	ASSERT_EQ(*pool, nullptr);

	float at[3] = {0, 0, 0};
	float dir[3] = {0, 0, 0};
	// An ended record goes to the front of the free list, so the next allocation gets the corpse's
	// record.
	TEMPENTITY *shell = engine.pEfxAPI->R_TempModel(at, dir, angles, 10.0f, rshell, 1);
	ASSERT_EQ(shell, corpse) << "the pool hands the same record out again";
	const float die = shell->die;
	event_args_t args = Args();
	// The reset must not end the shell just because its record once held a corpse.
	EV_DecalReset(&args);
	EXPECT_EQ(shell->die, die) << "the round reset left the shell alive";
}

}  // namespace
