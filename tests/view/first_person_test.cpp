// The first-person view: its variables, the still eye, bob, steps, water, the weapon and
// the smoothing of the predicted origin in multiplayer.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cl_dll/input/input.h"
#include "cl_dll/view/view_parts.h"
#include "cl_dll/weapons/prediction_wrappers.h"
#include "host/core/services.h"
#include "view_fixture.h"

namespace {

TEST_F(ViewTest, InitRegistersTheTwelveVariablesInOrder)
{
	const struct
	{
		const char *name, *value;
		int flags;
	} expected[] = {{"scr_ofsx", "0", 0}, {"scr_ofsy", "0", 0}, {"scr_ofsz", "0", 0},
		{"v_centermove", "0.15", 0}, {"v_centerspeed", "500", 0}, {"cl_bobcycle", "0.8", 0},
		{"cl_bob", "0.01", 1}, {"cl_bobup", "0.5", 0}, {"cl_waterdist", "4", 0},
		{"cl_chasedist", "112", 0}, {"cl_quakeguns", "0", 1}, {"cl_weaponlag", "0", 1}};
	const auto &registered = host::ClientEngine().registered_cvars;
	size_t first = 0;
	while (first < registered.size() && registered[first].first != "scr_ofsx")
		++first;
	ASSERT_LE(first + 12, registered.size()) << "scr_ofsx and the eleven after it";
	for (size_t i = 0; i < 12; ++i)
	{
		EXPECT_EQ(registered[first + i].first, expected[i].name);
		EXPECT_EQ(registered[first + i].second, expected[i].flags) << expected[i].name;
		EXPECT_STREQ(host::services::CvarString(expected[i].name), expected[i].value);
	}
}

TEST_F(ViewTest, AStillPlayerLooksFromItsEyeWithTheWeaponBelow)
{
	Set(params.cl_viewangles, {0.0f, 90.0f, 0.0f});
	View();
	// With no velocity the bob is zero: the eye sits at the fixture's eye height and the weapon at
	// 16 up.
	EXPECT_TRUE(Near(params.vieworg, 0.03125f, 0.03125f, 17.03125f));
	EXPECT_TRUE(Near(params.viewangles, 0.0f, 90.0f, 0.0f));
	EXPECT_TRUE(Near(ViewModel().origin, 0.0f, 0.0f, 16.0f));
	EXPECT_TRUE(Near(v_origin, 0.03125f, 0.03125f, 17.03125f));

	// The punch is added to the view angles one axis at a time: (0, 90, 0) + (-2, 1, 0.5) = (-2,
	// 91, 0.5).
	Set(params.punchangle, {-2.0f, 1.0f, 0.5f});
	View();
	EXPECT_TRUE(Near(params.viewangles, -2.0f, 91.0f, 0.5f)) << "the punch is added";
	EXPECT_TRUE(Near(v_angles, -2.0f, 91.0f, 0.5f));
}

TEST_F(ViewTest, ACameraEntityGivesItsOwnPlace)
{
	// The entity's own origin and angles become the view's, with no eye height added.
	cl_entity_t &camera = host::Entities().Make(40);
	Set(camera.origin, {100.0f, 200.0f, 300.0f});
	Set(camera.angles, {10.0f, 20.0f, 0.0f});
	params.viewentity = 40;
	View();
	EXPECT_TRUE(Near(params.vieworg, 100.0f, 200.0f, 300.0f));
	EXPECT_TRUE(Near(params.viewangles, 10.0f, 20.0f, 0.0f));

	params.viewentity = 41;  // a camera the engine does not have: the player's eye
	View();
	EXPECT_TRUE(Near(params.vieworg, 0.03125f, 0.03125f, 17.03125f));
}

TEST_F(ViewTest, TheBobRunsBetweenMinusOneAndTwoAndAHalfAt250)
{
	// The speed is the length of (150, 200), which is 250. At 0.2 s the bob is at its peak of 2.5,
	// and at 0.6 s at its low of -1.
	Set(params.simvel, {150.0f, 200.0f, 0.0f});
	params.time = 0.2f;
	params.frametime = 0.2f;
	EXPECT_FLOAT_EQ(V_CalcBob(&params), 2.5f);
	params.time = 0.6f;
	params.frametime = 0.4f;
	EXPECT_NEAR(V_CalcBob(&params), -1.0f, 1e-5f);

	params.onground = -1;  // in the air, frozen
	params.time = 0.7f;
	params.frametime = 0.1f;
	EXPECT_NEAR(V_CalcBob(&params), -1.0f, 1e-5f);

	params.onground = 1;
	params.frametime = 0.013f;
	// The 200 frames of 0.013 s span 2.6 s, several bob cycles, and every sampled value stays in
	// [-1, 2.5].
	for (int i = 0; i < 200; ++i)
	{
		params.time += params.frametime;
		const float bob = V_CalcBob(&params);
		ASSERT_GE(bob, -1.0f - 1e-5f);
		ASSERT_LE(bob, 2.5f + 1e-5f);
	}

	Set(params.simvel, {0.0f, 0.0f, 0.0f});
	params.time += 0.01f;
	EXPECT_EQ(V_CalcBob(&params), 0.0f) << "standing";
}

TEST_F(ViewTest, ABobCycleOfZeroGivesNoBobAndNoNaN)
{
	// A zero cycle must give exactly zero bob; a negative one only has to stay finite, through
	// V_CalcBob and the whole view.
	for (const char *cycle : {"0", "-0.8"})
	{
		Cvar("cl_bobcycle", cycle);
		Set(params.simvel, {250.0f, 0.0f, 0.0f});
		params.time += 0.3f;
		params.frametime = 0.3f;
		const float bob = V_CalcBob(&params);
		EXPECT_TRUE(std::isfinite(bob)) << cycle;
		if (std::string(cycle) == "0")
		{
			EXPECT_EQ(bob, 0.0f);
		}
		View();
		for (float v : params.vieworg)
			EXPECT_TRUE(std::isfinite(v)) << cycle;
	}
}

TEST_F(ViewTest, TheEyeClimbsStepsAt150UnitsASecond)
{
	View();  // at z 0
	params.simorg[2] = 18.0f;
	// The eye trails the new floor by 16.5 after one frame, having climbed 150 units/s times 0.01
	// s = 1.5.
	View();
	EXPECT_NEAR(params.vieworg[2], 18.0f + 17.03125f - 16.5f, 1e-4f);
	EXPECT_NEAR(ViewModel().origin[2], 18.0f + 16.0f - 16.5f, 1e-4f) << "the weapon climbs with the eye";
	// Ten more frames climb 15 more, leaving 1.5 to go; the next frame closes it, so the whole 18
	// takes 12 frames.
	for (int frame = 2; frame < 12; ++frame)
		View();
	EXPECT_NEAR(params.vieworg[2], 18.0f + 17.03125f - 1.5f, 1e-3f);
	View();
	EXPECT_NEAR(params.vieworg[2], 18.0f + 17.03125f, 1e-3f) << "12 frames, 0.12 s";
}

TEST_F(ViewTest, AHighStepLiftsTheViewAtOnceByAllButEighteen)
{
	View();
	params.simorg[2] = 30.0f;
	// A rise of 30 leaves at most 18 to climb, so 12 of it shows at once.
	View();
	EXPECT_NEAR(params.vieworg[2], 12.0f + 17.03125f, 1e-4f) << "12 at once; the other 18 to climb";
	params.simorg[2] = 30.0f;
	// With the engine's smoothing on, the whole 30 shows at once.
	params.smoothing = 1;  // the engine smooths: no step smoothing
	View();
	EXPECT_NEAR(params.vieworg[2], 30.0f + 17.03125f, 1e-4f);
}

// Water whose top face lies 2 units above the eye at rest.
void AddWaterUpTo(float top)
{
	// The liquid fills a 200-wide box from z -100 up to top, around the player at the origin.
	ASSERT_EQ(host::World().AddLiquid({-100.0f, -100.0f, -100.0f}, {100.0f, 100.0f, top}, CONT_WATER), "");
}

TEST_F(ViewTest, UnderWaterTheEyeStaysWaterdistBelowTheSurface)
{
	// Submerged, the eye ends cl_waterdist (4) under the surface at 19.03125, that is 2 lower than
	// at rest, and the weapon drops by the same 2.
	AddWaterUpTo(19.03125f);
	params.waterlevel = 3;
	View();
	EXPECT_NEAR(params.vieworg[2], 17.03125f - 2.0f, 1e-4f);
	EXPECT_NEAR(ViewModel().origin[2], 16.0f - 2.0f, 1e-4f);
}

TEST_F(ViewTest, AboveWaterTheEyeStaysWaterdistAboveTheSurface)
{
	AddWaterUpTo(14.53125f);  // 2.5 below the eye
	params.waterlevel = 2;
	View();
	// The eye ends 2 above its rest height, 4.5 above this surface.
	EXPECT_NEAR(params.vieworg[2], 17.03125f + 2.0f, 1e-4f) << "the first dry unit step, 4 below the eye";
}

int g_contentsAsked = 0;
int (*g_contents)(float *, int *) = nullptr;
// Forwards to the saved function, so g_contents must be set before this wrapper replaces
// PM_PointContents.
int CountedContents(float *point, int *true_contents)
{
	++g_contentsAsked;
	return g_contents(point, true_contents);
}

TEST_F(ViewTest, TheWaterSearchStopsAt256StepsWhateverTheSettings)
{
	// The feet in water, the eye far above it: the search down from above never finds it.
	AddWaterUpTo(0.5f);
	// The hook is left in place, since each test runs in its own process.
	g_contents = gEngfuncs.PM_PointContents;
	gEngfuncs.PM_PointContents = CountedContents;
	params.waterlevel = 3;
	// Huge, infinite, NaN and negative distances must each cap the search at 256 lookups and keep
	// the eye finite; at 1e9 the search uses all 256.
	for (const char *distance : {"1e9", "inf", "nan", "-1e9"})
	{
		Cvar("cl_waterdist", distance);
		g_contentsAsked = 0;
		View();
		EXPECT_LE(g_contentsAsked, 256) << distance;
		if (std::string(distance) == "1e9")
		{
			EXPECT_EQ(g_contentsAsked, 256);
		}
		for (float v : params.vieworg)
			EXPECT_TRUE(std::isfinite(v)) << distance;
	}

	// A water entity of enormous scale on a hardware renderer: the same bound.
	Cvar("cl_waterdist", "4");
	// A "*1" model on the world entity with a scale of 1e30, under a hardware renderer, must hit
	// the same 256-lookup cap.
	const int model = host::Engine().models.Add("*1");
	cl_entity_t &world = host::Entities().Make(0);
	world.model = host::Engine().models.Get(model);
	world.curstate.scale = 1e30f;
	params.hardware = 1;
	g_contentsAsked = 0;
	View();
	EXPECT_EQ(g_contentsAsked, 256);
}

TEST_F(ViewTest, QuakeGunsMoveTheWeaponByItsOffset)
{
	Cvar("cl_quakeguns", "1");
	Set(params.cl_viewangles, {0.0f, 90.0f, 0.0f});
	HUD_SendWeaponAnim(0, 1, 0, 1);
	View();
	View();  // the offset follows the last frame's angles
	// With yaw 90 the offset moves the weapon from its resting (0, 0, 16) to (-4.65, 1, 17).
	EXPECT_TRUE(Near(ViewModel().origin, -4.65f, 1.0f, 17.0f));

	HUD_SendWeaponAnim(0, 29, 0, 1);  // the knife: no offset
	View();
	EXPECT_TRUE(Near(ViewModel().origin, 0.0f, 0.0f, 16.0f));
}

TEST_F(ViewTest, ZoomedInTheWeaponIsNotDrawn)
{
	const int knife = host::Engine().models.Add("models/v_knife.mdl");
	for (int fov : {40, 41})
	{
		// The model is set again at each FOV, so the round at 41 does not start from the model the
		// round at 40 may have cleared.
		host::Entities().SetViewModelModel(knife);
		gHUD.m_iFOV = fov;
		View();
		EXPECT_EQ(ViewModel().model == nullptr, fov <= 40) << fov;
	}
}

TEST_F(ViewTest, TheDeadLookWhereTheyFellLyingOnTheSide)
{
	Set(dead_viewangles, {5.0f, 45.0f, 0.0f});
	Set(params.cl_viewangles, {0.0f, 90.0f, 0.0f});
	params.health = 0;
	params.viewheight[2] = -8.0f;
	View();
	// Health 0 takes the pitch and yaw from dead_viewangles, not cl_viewangles, and rolls the view
	// by 80.
	EXPECT_TRUE(Near(params.viewangles, 5.0f, 45.0f, 80.0f));
}

TEST_F(ViewTest, WeaponLagTrailsAFastTurn)
{
	Cvar("cl_weaponlag", "1");
	Set(params.cl_viewangles, {0.0f, 0.0f, 0.0f});
	// A hundred frames at a constant yaw let the weapon's facing settle before the 90-degree turn.
	for (int i = 0; i < 100; ++i)
		View();  // the weapon's facing catches up
	const float settled = ViewModel().origin[1];
	Set(params.cl_viewangles, {0.0f, 90.0f, 0.0f});
	View();
	// One frame after the turn, the weapon's x or y must differ from the settled place by more
	// than 0.1 in total.
	EXPECT_GT(std::fabs(ViewModel().origin[1] - settled) + std::fabs(ViewModel().origin[0]), 0.1f)
		<< "the weapon lags behind";
	for (float v : ViewModel().origin)
		EXPECT_TRUE(std::isfinite(v));
}

// Multiplayer smoothing over the origin history.
class SmoothingTest : public ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		// Two clients make it multiplayer, and smoothing 1 is the engine asking for its origin
		// smoothing.
		params.maxclients = 2;
		params.smoothing = 1;
	}
	void At(float time, float x)
	{
		params.time = time;
		Set(params.simorg, {x, 0.0f, 0.0f});
		// Each call is one frame of V_CalcRefdef with the origin moved along x only.
		V_CalcRefdef(&params);
	}
};

TEST_F(SmoothingTest, ANegativeSmoothingIsSetToZeroAndNothingMoves)
{
	// A negative value is clamped to 0 and written back as "0", so the eye follows the newest
	// origin, 11.
	Cvar("cl_vsmoothing", "-1");
	At(1.0f, 1.0f);
	At(1.1f, 11.0f);
	EXPECT_EQ(cl_vsmoothing->value, 0.0f);
	EXPECT_STREQ(host::services::CvarString("cl_vsmoothing"), "0");
	EXPECT_NEAR(params.vieworg[0], 11.03125f, 1e-4f);
}

TEST_F(SmoothingTest, TheEyeFollowsTheHistoryLate)
{
	Cvar("cl_vsmoothing", "0.1");
	At(1.0f, 1.0f);
	EXPECT_NEAR(params.vieworg[0], 1.03125f, 1e-4f) << "one origin: nothing to smooth over";
	At(1.1f, 11.0f);
	At(1.15f, 16.0f);
	// Smoothing of 0.1 puts the eye at time 1.05, halfway between x 1 at 1.0 and x 11 at 1.1,
	// which is 6.
	EXPECT_NEAR(params.vieworg[0], 6.03125f, 1e-3f) << "halfway between the first two";
	EXPECT_NEAR(params.simorg[0], 6.0f, 1e-3f);
}

TEST_F(SmoothingTest, TheFirstFramesReadOnlyTheHistory)
{
	// Under AddressSanitizer: before 63 origins, every slot read lies inside the history.
	Cvar("cl_vsmoothing", "0.05");
	for (int i = 0; i < 70; ++i)
	{
		// Frames come 0.01 s apart with x equal to the frame number, so 0.05 s of lag is 5 frames:
		// the last origin, 69, shows as 64.
		At(1.0f + 0.01f * i, static_cast<float>(i));
		for (float v : params.vieworg)
			ASSERT_TRUE(std::isfinite(v)) << i;
	}
	EXPECT_NEAR(params.vieworg[0], 64.03125f, 1e-2f) << "5 frames late";
}

}  // namespace
