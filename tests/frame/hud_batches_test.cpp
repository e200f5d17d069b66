// The demo's whole frame with the GL renderer linked in: in every frame, the 2D part (from
// the scene's end to the renderer's end: the HUD; the menu is laid on by the engine's
// compositor) makes no more GL draw calls than the state changes it begins under, plus one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "glrender/gl2_shim/gl2_shim.h"
#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/gl/gl_engine.h"
#include "host/ref/renderer.h"
#include "host/scenario/runner.h"
#include "tests/support/folders.h"
#include "tests/support/temp_dir.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

gl2wrap_stats_t g_after_scene{}, g_after_end{};
bool AfterScene()
{
	g_after_scene = GL2_Context().stats;
	return false;
}
bool AfterEnd()
{
	g_after_end = GL2_Context().stats;
	return false;
}
// Right after the scene (50), and right after the renderer's end.
const host::FrameStepRegistrar kAfterScene(51, AfterScene);
const host::FrameStepRegistrar kAfterEnd(host::kFrameRendererEnd + 1, AfterEnd);

// The demo up to its first frame, the renderer already bound, nothing checked.
std::string DemoHead()
{
	std::istringstream lines(qorv_test::ReadFile(qorv_test::SourceDir() + "/host/demo/frame.scenario"));
	std::ostringstream head;
	for (std::string line; std::getline(lines, line);)
	{
		if (line.rfind("time ", 0) == 0)
			break;
		if (line == "load glrender" || line.rfind("expect", 0) == 0 || line.rfind("window", 0) == 0)
			continue;
		head << line << "\n";
	}
	return head.str();
}

TEST(HudBatches, NoFrameDrawsMoreThanItsStateChangesPlusOne)
{
	host::SetWindowSize(1280, 720);
	ASSERT_NE(host::gl::BindLinked(GetRefAPI).Answer("R_Init"), 0);
	qorv_test::TempDir dir;
	ASSERT_TRUE(qorv_test::WriteFile(dir / "standard.world",
		qorv_test::ReadFile(qorv_test::SourceDir() + "/host/demo/standard.world")));
	ASSERT_TRUE(qorv_test::WriteFile(dir / "head.scenario", DemoHead()));
	std::ostringstream out, err;
	ASSERT_EQ(host::scenario::RunFile(dir / "head.scenario", out, err), host::scenario::kPassed) << out.str() << err.str();

	for (int frame = 0; frame < 60; ++frame)
	{
		host::Engine().clock.Advance(0.02);
		host::RunEngineFrame(0.02);
		const uint64_t draws = g_after_end.draws - g_after_scene.draws;
		const uint64_t changes = g_after_end.state_changes - g_after_scene.state_changes;
		ASSERT_GT(draws, 0u) << "frame " << frame << ": the HUD drew nothing";
		ASSERT_LE(draws, changes + 1) << "frame " << frame << ": " << draws << " draws, " << changes << " state changes";
	}
}

}  // namespace
