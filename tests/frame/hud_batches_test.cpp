// The demo's whole frame with the GL renderer linked in: in every frame, the 2D part (from
// the scene's end to the renderer's end: the HUD; the menu is laid on by the engine's
// compositor) makes no more GL draw calls than the state changes it begins under, plus one.
// 200 frames take the vertex streams round more than once: they start over before a 2D
// stretch, never inside one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/gl/gl_engine.h"
#include "host/ref/renderer.h"
#include "host/scenario/runner.h"
#include "tests/frame/demo_frame.h"
#include "tests/support/folders.h"
#include "tests/support/temp_dir.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

TEST(HudBatches, NoFrameDrawsMoreThanItsStateChangesPlusOne)
{
	demo_frame::WatchTwoD();
	host::SetWindowSize(1280, 720);
	ASSERT_NE(host::gl::BindLinked(GetRefAPI).Answer("R_Init"), 0);
	qorv_test::TempDir dir;
	ASSERT_TRUE(qorv_test::WriteFile(dir / "standard.world",
		qorv_test::ReadFile(qorv_test::SourceDir() + "/host/demo/standard.world")));
	// Anisotropic filtering changes no draw and no state, and where the CPU is emulated it
	// is most of what each of these frames costs.
	ASSERT_TRUE(qorv_test::WriteFile(
		dir / "head.scenario",
		demo_frame::Head(qorv_test::ReadFile(qorv_test::SourceDir() + "/host/demo/frame.scenario")) +
			"cvar gl_anisotropy 1\n"));
	std::ostringstream out, err;
	ASSERT_EQ(host::scenario::RunFile(dir / "head.scenario", out, err), host::scenario::kPassed) << out.str() << err.str();

	int rounds = 0;  // times the streams started over between two frames' 2D parts
	GLint last_start = 0;
	for (int frame = 0; frame < 200; ++frame)
	{
		host::Engine().clock.Advance(0.02);
		host::RunEngineFrame(0.02);
		const demo_frame::TwoD two_d = demo_frame::LastTwoD();
		const uint64_t draws = two_d.draws, changes = two_d.state_changes;
		ASSERT_GT(draws, 0u) << "frame " << frame << ": the HUD drew nothing";
		ASSERT_LE(draws, changes + 1)
			<< "frame " << frame << ": " << draws << " draws, " << changes << " state changes"
			<< (two_d.restarted ? ", the streams started over" : "");
		ASSERT_FALSE(two_d.restarted) << "frame " << frame << ": the streams started over inside the 2D part";
		rounds += demo_frame::AfterScene().stream_end < last_start ? 1 : 0;
		last_start = demo_frame::AfterScene().stream_end;
	}
	EXPECT_GT(rounds, 0) << "the streams never went round: the frames did not test a restart";
}

}  // namespace
