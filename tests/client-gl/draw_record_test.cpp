// The engine records what the client drew the same way whether a GL renderer draws it
// or not: one scenario, run with and without "load glrender", gives the same draw lines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/folders.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> DrawLines(const std::string &transcript)
{
	std::vector<std::string> lines;
	std::istringstream in(transcript);
	for (std::string line; std::getline(in, line);)
	{
		if (line.find("draw: ") != std::string::npos)
			lines.push_back(line);
	}
	return lines;
}

// The weapon HUD demo, with or without its renderer lines; pixels and screenshots only
// exist with the renderer, so neither run looks at them.
qorv_test::RunResult RunDemo(bool renderer)
{
	const qorv_test::TempDir temp;
	const std::string source = qorv_test::ReadFile(qorv_test::SourceDir() + "/host/demo/hud_weapons.scenario");
	std::string body;
	std::istringstream in(source);
	for (std::string line; std::getline(in, line);)
	{
		const bool renderer_line = line.rfind("load glrender", 0) == 0 || line.rfind("call R_", 0) == 0;
		if ((renderer_line && !renderer) || line.rfind("expect pixel", 0) == 0 || line.rfind("screenshot", 0) == 0)
			continue;
		body += line + "\n";
	}
	const std::string path = temp / "t.scenario";
	std::ofstream(path, std::ios::binary) << body << "print draws\n";
	return qorv_test::RunHost(path);
}

TEST(ClientDrawRecord, TheSameWithAndWithoutTheRenderer)
{
	const qorv_test::RunResult without = RunDemo(false);
	const qorv_test::RunResult with = RunDemo(true);
	ASSERT_EQ(without.status, 0) << without.out << without.err;
	ASSERT_EQ(with.status, 0) << with.out << with.err;
	const std::vector<std::string> drawn = DrawLines(with.out);
	EXPECT_GT(drawn.size(), 40u);
	EXPECT_EQ(drawn, DrawLines(without.out));
}

// The client's triangle passes run once a frame: from the renderer's frame when it draws
// a world scene, else from the client's own frame step. The translucent pass sends the
// client's fog, one "Tri Fog" line each time it runs.
TEST(ClientDrawRecord, TheTrianglePassesRunOnceAFrameWithOrWithoutAWorld)
{
	for (const bool world : {false, true})
	{
		SCOPED_TRACE(world ? "a world scene" : "no world");
		const qorv_test::TempDir temp;
		std::ofstream(temp / "standard.world", std::ios::binary)
			<< qorv_test::ReadFile(qorv_test::SourceDir() + "/host/demo/standard.world");
		std::string body = "window 320 240\nload glrender\nload client\nmsg ResetHUD\n";
		if (world)
			body += "world file standard.world\nworld build\nworld view 0 0 64 0 0 0\n";
		body += "time 0.05\nframe\ntime 0.10\nframe\nprint draws\n";
		const std::string path = temp / "t.scenario";
		std::ofstream(path, std::ios::binary) << body;
		const qorv_test::RunResult run = qorv_test::RunHost(path);
		ASSERT_EQ(run.status, 0) << run.out << run.err;
		size_t fog = 0;
		for (const std::string &line : DrawLines(run.out))
			fog += line.find("draw: Tri Fog ") != std::string::npos;
		EXPECT_EQ(fog, 1u) << run.out;
	}
}

}  // namespace
