// The demo's frame over the null renderer: the same scenario with "load nullrender", its
// pictures and decals (the null renderer keeps none) left out, runs every whole frame;
// the client runs every step of it, and no step calls a slot the null renderer leaves
// empty (each empty slot is filled with a trap).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/client/client_engine.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/ref/renderer.h"
#include "host/scenario/runner.h"
#include "host/view/view_engine.h"
#include "tests/support/folders.h"
#include "tests/support/scenario_text.h"
#include "tests/support/temp_dir.h"

namespace {

int g_trapped = 0;
void EmptySlot() { ++g_trapped; }

// The demo's lines up to and including the renderer's loading, and the rest, with the
// renderer swapped for the null one and the picture checks left out.
void SplitDemo(std::string *head, std::string *tail)
{
	std::istringstream demo(qorv_test::ReadFile(qorv_test::SourceDir() + "/host/demo/frame.scenario"));
	std::string line;
	bool loaded = false;
	while (std::getline(demo, line))
	{
		if (line.rfind("expect pixel", 0) == 0 || line.rfind("expect decal", 0) == 0 || line.rfind("screenshot", 0) == 0)
			continue;
		if (line == "expect no-call Host_Error")
			continue;  // checked below
		if (line == "load glrender")
		{
			*head += "load nullrender\n";
			loaded = true;
			continue;
		}
		*(loaded ? tail : head) += line + "\n";
	}
}

TEST(NullrenderFrame, TheDemoRunsEveryStepAndCallsNoEmptySlot)
{
	qorv_test::TempDir dir;
	ASSERT_TRUE(qorv_test::WriteFile(dir / "standard.world",
		qorv_test::ReadFile(qorv_test::SourceDir() + "/host/demo/standard.world")));
	std::string head, tail, log;
	SplitDemo(&head, &tail);
	ASSERT_FALSE(tail.empty()) << "the demo no longer loads glrender";
	ASSERT_EQ(qorv_test::RunText(dir, "head.scenario", head, &log), host::scenario::kPassed) << log;

	ref_interface_t &funcs = host::CurrentRenderer()->funcs;
	auto **slots = reinterpret_cast<void (**)()>(&funcs);
	for (size_t i = 0; i < sizeof(funcs) / sizeof(void *); ++i)
	{
		if (slots[i] == nullptr)
			slots[i] = EmptySlot;
	}
	ASSERT_EQ(qorv_test::RunText(dir, "tail.scenario", tail, &log), host::scenario::kPassed) << log;

	EXPECT_EQ(g_trapped, 0) << "a step called a slot the null renderer leaves empty";
	// The one error: the null renderer loads no texture, and the client says so of its scope.
	for (const std::string &message : host::Engine().errors.Messages())
		EXPECT_NE(message.find("Cannot load Sniper Scope arcs"), std::string::npos) << message;
	// The client's steps ran: its command, its view, its HUD.
	EXPECT_TRUE(host::ClientInput().has_cmd);
	EXPECT_FALSE(host::ViewEngine().last_frame.empty());
	EXPECT_FALSE(host::ClientEngine().draws.empty());
}

}  // namespace
