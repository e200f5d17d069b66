// A mute made in one run of the game is still there in the next: two qorv-host runs from
// one working folder that holds the game folder, as the game directory is resolved
// against the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/folders.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

qorv_test::RunResult RunIn(const std::string &folder, const std::string &scenario)
{
	qorv_test::RunRequest request;
	request.argv = {qorv_test::BinDir() + "/qorv-host", qorv_test::SourceDir() + "/tests/voice/runs/" + scenario};
	request.cwd = folder;
	return qorv_test::RunProgram(request);
}

TEST(VoiceTwoRuns, AMuteOfTheFirstRunIsListedInTheSecond)
{
	qorv_test::TempDir scratch;
	std::filesystem::create_directory(scratch / "bmark");

	const auto first = RunIn(scratch.path(), "mute_first_run.scenario");
	ASSERT_EQ(first.status, 0) << first.out << first.err;
	std::ifstream saved(scratch / "bmark/voice_ban.dt", std::ios::binary);
	const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
	EXPECT_EQ(bytes, std::string("\x01\x00\x00\x00", 4) + "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10");

	const auto second = RunIn(scratch.path(), "mute_second_run.scenario");
	EXPECT_EQ(second.status, 0) << second.out << second.err;
}

}  // namespace
