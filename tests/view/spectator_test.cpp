// A spectator's cameras: in-eye, chase, death, director and overview map, and the inset.
#include <cmath>
#include <string>

#include "cl_dll/player_info.h"
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "view_fixture.h"

namespace {

class SpectatorTest : public ViewTest
{
protected:
	// Turns the inset and the auto-director off before each test, so only the tests that set these
	// cvars again see either of them.
	void SetUp() override
	{
		ViewTest::SetUp();
		Cvar("spec_pip_internal", "0");
		Cvar("spec_autodirector_internal", "0");
	}

	// Player `number` standing at origin with angles, alive unless solid is 0.
	static cl_entity_t &Player(int number, std::initializer_list<float> origin, std::initializer_list<float> angles,
		int solid = 3)
	{
		cl_entity_t &player = host::Entities().Make(number);
		player.player = 1;
		Set(player.origin, origin);
		Set(player.angles, angles);
		// The default solid of 3 counts as alive; the in-eye rows with solid 0 get the lower eye
		// height and a roll of 80.
		player.curstate.solid = solid;
		return player;
	}

	static void Observe(int mode, int first, int second)
	{
		// The mode goes in g_iUser1 and the first and second targets in g_iUser2 and g_iUser3;
		// these tests use mode 1 for the chase and death cameras and mode 5 for the overview map.
		g_iUser1 = mode;
		g_iUser2 = first;
		g_iUser3 = second;
	}
};

TEST_F(SpectatorTest, InEyeSitsAtTheTargetsEye)
{
	// Each row gives the eye height over the origin and the expected angles for a target stored at
	// (10, 90, 0); the pitch comes out as -30, the stored pitch times -3.
	const struct
	{
		const char *what;
		int solid, usehull;
		float z, pitch, roll;
	} cases[] = {{"standing", 3, 0, 28.0f, -30.0f, 0.0f},
		{"ducked", 3, 1, 12.0f, -30.0f, 0.0f},
		{"dead", 0, 0, -8.0f, -30.0f, 80.0f}};
	for (const auto &c : cases)
	{
		cl_entity_t &target = Player(2, {0.0f, 0.0f, 0.0f}, {10.0f, 90.0f, 0.0f}, c.solid);
		target.curstate.usehull = c.usehull;
		vec3_t origin = {}, angles = {};
		V_GetInEyePos(2, origin, angles);
		EXPECT_TRUE(Near(origin, 0.0f, 0.0f, c.z)) << c.what;
		EXPECT_TRUE(Near(angles, c.pitch, 90.0f, c.roll)) << c.what;
	}
}

TEST_F(SpectatorTest, WithoutATargetTheCamerasJumpToTheJumpPlace)
{
	Set(vJumpOrigin, {1.0f, 2.0f, 3.0f});
	Set(vJumpAngles, {4.0f, 5.0f, 6.0f});
	vec3_t origin = {}, angles = {};
	V_GetInEyePos(0, origin, angles);
	EXPECT_TRUE(Near(origin, 1.0f, 2.0f, 3.0f));
	EXPECT_TRUE(Near(angles, 4.0f, 5.0f, 6.0f));

	// In the chase camera, zero and numbers without an entity all fall back to vJumpOrigin and
	// vJumpAngles.
	for (int target : {0, 9, -3, 1 << 30})
	{  // none, and numbers the engine has no entity for
		vec3_t chaseOrigin = {}, chaseAngles = {};
		V_GetChasePos(target, nullptr, chaseOrigin, chaseAngles);
		EXPECT_TRUE(Near(chaseOrigin, 1.0f, 2.0f, 3.0f)) << target;
		EXPECT_TRUE(Near(chaseAngles, 4.0f, 5.0f, 6.0f)) << target;
	}

	// Target 0 writes the jump place, but an absent entity number leaves both vectors as they
	// were, which is why they start at 7.
	vec3_t untouched = {7.0f, 7.0f, 7.0f}, untouchedAngles = {7.0f, 7.0f, 7.0f};
	V_GetInEyePos(9, untouched, untouchedAngles);  // an absent entity writes nothing
	EXPECT_TRUE(Near(untouched, 7.0f, 7.0f, 7.0f));
}

TEST_F(SpectatorTest, ALockedChaseStopsEightUnitsOffAWall)
{
	// The wall's face at x = -50 lies behind a player at the origin facing yaw 0; the expected eye
	// at x = -42 is 8 units in front of that face, at the standing eye height of 28.
	ASSERT_EQ(host::World().AddBrush({{-60.0f, -100.0f, -100.0f}, {-50.0f, 100.0f, 100.0f}, host::Rise::None, "wall", {}},
				  0, 0),
		"");
	Player(2, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
	Observe(1, 2, 0);
	View();
	EXPECT_TRUE(Near(params.vieworg, -42.0f, 0.0f, 28.0f));
	EXPECT_TRUE(Near(params.viewangles, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(params.nextView, 0);
	EXPECT_EQ(params.onlyClientDraw, 0);
}

TEST_F(SpectatorTest, TheDeathCameraBacksOffFrom64To168)
{
	cl_entity_t &self = Player(1, {10.0f, 20.0f, 30.0f}, {0.0f, 0.0f, 0.0f}, 0);
	// Distances in this test are measured from a point 17 units above the player's origin.
	const vec3_t centre = {self.origin[0], self.origin[1], self.origin[2] + 17.0f};
	Observe(1, 1, 0);
	params.frametime = 0.1f;
	// Resetting first makes the first view start the back-off at 64.
	V_ResetChaseCam();
	View();
	EXPECT_NEAR(Distance(params.vieworg, centre), 64.0f, 1e-3f);
	// With frametime 0.1 the distance grows by 9.6 each frame, 96 units a second: frame 5 gives 64
	// + 48 = 112, and frame 11 would give 169.6 but is held at 168.
	for (int frame = 1; frame <= 12; ++frame)
	{
		View();
		EXPECT_NEAR(Distance(params.vieworg, centre), std::fmin(64.0f + 9.6f * frame, 168.0f), 1e-2f) << frame;
	}
}

TEST_F(SpectatorTest, TheDirectorFramesOneTargetByTheShotsFlags)
{
	Cvar("spec_autodirector_internal", "1");
	Player(2, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
	const vec3_t centre = {0.0f, 0.0f, 17.0f};
	const struct
	{
		int flags;
		float distance;
	} cases[] = {{0, 128.0f}, {0x20, 96.0f}, {0x200, 256.0f}, {0x10 | 0x80, 128.0f}};
	for (const auto &c : cases)
	{
		gHUD.m_Spectator.m_iObserverFlags = c.flags;
		Observe(1, 2, 0);
		// The reset makes each row start its camera afresh.
		V_ResetChaseCam();
		View();
		EXPECT_NEAR(Distance(params.vieworg, centre), c.distance, 1e-2f) << c.flags;
	}
}

TEST_F(SpectatorTest, TheFreeMapCountsAZoomOfZeroAsOne)
{
	Observe(5, 0, 0);
	// Zero, NaN and 1 all give the same free camera position and a pitch of 51.25, and the main
	// view is drawn by the client alone.
	for (float zoom : {0.0f, NAN, 1.0f})
	{
		gHUD.m_Spectator.m_mapZoom = zoom;
		View();
		EXPECT_TRUE(Near(params.vieworg, -2563.78f, 0.0f, 3194.41f, 0.01f)) << zoom;
		EXPECT_NEAR(params.viewangles[PITCH], 51.25f, 1e-4f);
		EXPECT_EQ(params.onlyClientDraw, 1);
	}
}

TEST_F(SpectatorTest, TheInsetTakesItsWindowScaledToTheScreen)
{
	Cvar("spec_pip_internal", "3");
	// At 1280 by 960 each window value is doubled, so (10, 20, 160, 120) becomes the viewport (20,
	// 40, 320, 240).
	gHUD.m_scrinfo.iWidth = 1280;
	gHUD.m_scrinfo.iHeight = 960;
	overviewInfo_t &window = gHUD.m_Spectator.m_OverviewData;
	window.insetWindowX = 10.0f;
	window.insetWindowY = 20.0f;
	window.insetWindowWidth = 160.0f;
	window.insetWindowHeight = 120.0f;
	Player(2, {100.0f, 0.0f, 0.0f}, {-5.0f, 180.0f, 0.0f});
	Observe(5, 2, 0);  // the main view on the map, the inset in the target's eye

	View();
	EXPECT_EQ(params.nextView, 1) << "the engine is asked for the inset";
	EXPECT_EQ(gHUD.m_Spectator.m_iDrawCycle, 0);
	// This call goes straight to V_CalcRefdef rather than through View(), so the clock stays on
	// the same frame while this second pass draws the inset and moves the draw cycle to 1.
	V_CalcRefdef(&params);
	EXPECT_EQ(params.nextView, 0);
	EXPECT_EQ(gHUD.m_Spectator.m_iDrawCycle, 1);
	EXPECT_EQ(params.viewport[0], 20);
	EXPECT_EQ(params.viewport[1], 40);
	EXPECT_EQ(params.viewport[2], 320);
	EXPECT_EQ(params.viewport[3], 240);
	// The target's stored pitch of -5 shows as 15, the same factor of -3 as in the in-eye rows.
	EXPECT_TRUE(Near(params.viewangles, 15.0f, 180.0f, 0.0f)) << "the target's view angles";
}

TEST_F(SpectatorTest, TheViewModelOfAWeaponModelNeedsItsThirdPersonName)
{
	const int third = host::Engine().models.Add("models/p_ak47.mdl");
	const int first = host::Engine().models.Add("models/v_ak47.mdl");
	const int world = host::Engine().models.Add("models/w_ak47.mdl");
	// The longest name a model holds, "/p_" in its last characters.
	const std::string longName = std::string(60 - 10, 'x') + "models/p_x";
	const int longModel = host::Engine().models.Add(longName);
	// This gives the long weapon model a first-person name to find, 60 characters like its own.
	host::Engine().models.Add(std::string(60 - 10, 'x') + "models/v_x");
	EXPECT_EQ(V_FindViewModelByWeaponModel(third), first);
	// Only a "/p_" name maps: a world model, model 0 and a number with no model all give 0.
	EXPECT_EQ(V_FindViewModelByWeaponModel(world), 0);
	EXPECT_EQ(V_FindViewModelByWeaponModel(0), 0);
	EXPECT_EQ(V_FindViewModelByWeaponModel(12345), 0);
	EXPECT_NE(V_FindViewModelByWeaponModel(longModel), 0);
}

}  // namespace
