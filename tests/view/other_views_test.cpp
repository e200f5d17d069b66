// The intermission view and the third-person camera.
#include "cl_dll/input/camera.h"
#include "pm_shared/pm_math.h"
#include "view_fixture.h"

namespace {

TEST_F(ViewTest, TheIntermissionLooksFromThePlayerWithoutAWeapon)
{
	host::Entities().SetViewModelModel(host::Engine().models.Add("models/v_knife.mdl"));
	Set(params.simorg, {5.0f, 6.0f, 7.0f});
	Set(params.cl_viewangles, {1.0f, 2.0f, 0.0f});
	params.time = 0.0f;  // no sway at time 0
	params.intermission = 1;
	View();
	EXPECT_TRUE(Near(params.vieworg, 5.0f, 6.0f, 7.0f));
	EXPECT_TRUE(Near(params.viewangles, 1.0f, 2.0f, 0.0f));
	EXPECT_EQ(ViewModel().model, nullptr);

	// A client that only spectates sees the spectator's intermission camera.
	host::ClientEngine().spectate_only = true;
	Set(gHUD.m_Spectator.m_cameraOrigin, {100.0f, 200.0f, 300.0f});
	Set(gHUD.m_Spectator.m_cameraAngles, {10.0f, 20.0f, 0.0f});
	params.time = 0.0f;
	View();
	EXPECT_TRUE(Near(params.vieworg, 100.0f, 200.0f, 300.0f));
	EXPECT_TRUE(Near(params.viewangles, 10.0f, 20.0f, 0.0f));
	EXPECT_TRUE(Near(v_origin, 100.0f, 200.0f, 300.0f));
}

TEST_F(ViewTest, TheThirdPersonCameraSitsBehindAndTiltsThePlayer)
{
	cam_thirdperson = 1;
	Set(cam_ofs, {30.0f, 0.0f, 64.0f});
	View();
	// 64 back along the camera's angles, then the chase distance (112) further.
	vec3_t forward;
	const vec3_t angles = {30.0f, 0.0f, 0.0f};
	AngleVectors(angles, forward, nullptr, nullptr);
	const float back = 64.0f + 112.0f;
	EXPECT_TRUE(Near(params.vieworg, 0.03125f - back * forward[0], 0.03125f, 17.03125f - back * forward[2], 1e-3f));
	EXPECT_TRUE(Near(params.viewangles, 30.0f, 0.0f, 0.0f));
	EXPECT_NEAR(host::Entities().LocalPlayer()->angles[PITCH], -10.0f, 1e-4f);
}

}  // namespace
