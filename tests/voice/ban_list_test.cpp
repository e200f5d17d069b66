// The mute list and "voice_ban.dt": the file's layout byte by byte, what loading makes of
// short, foreign and unreadable files, and a save that fails leaving the old file as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cl_dll/cl_dll.h"
#include "game_shared/voice_banmgr.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::string;

// An ID of 16 bytes: `first`, then fifteen times `rest`.
Bytes Id(unsigned char first, unsigned char rest = 0)
{
	// Every byte starts as `rest`, so a test chooses its ID's bucket through the sum of the bytes.
	Bytes id(16, static_cast<char>(rest));
	id[0] = static_cast<char>(first);
	return id;
}
const Bytes kB = Id(2);       // bytes sum to 2: bucket 2
const Bytes kA = Id(136, 8);  // 136 + 15 * 8 = 256: bucket 0
const Bytes kVersion1("\x01\x00\x00\x00", 4);

class BanList : public ::testing::Test
{
protected:
	std::string File() const { return dir / "voice_ban.dt"; }
	// This truncates and replaces any file already there.
	void Write(const Bytes &bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
	Bytes Read() const
	{
		std::ifstream in(File(), std::ios::binary);
		return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	int FilesInFolder() const
	{
		return static_cast<int>(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
	}
	// Tests call Init again on the same manager to reload the file.
	void Load() { mgr.Init(dir.path().c_str()); }
	bool Save() { return mgr.SaveState(dir.path().c_str()); }
	bool Banned(const Bytes &id) { return mgr.GetPlayerBan(id.data()); }

	qorv_test::TempDir dir;
	CVoiceBanMgr mgr;
};

TEST_F(BanList, SavesTheVersionThenTheIdsBucketByBucket)
{
	Load();
	mgr.SetPlayerBan(kB.data(), true);
	mgr.SetPlayerBan(kA.data(), true);
	ASSERT_TRUE(Save());
	EXPECT_EQ(Read(), kVersion1 + kA + kB) << "A sums to 256 and lands in bucket 0, before B";

	CVoiceBanMgr again;
	again.Init(dir.path().c_str());
	ASSERT_TRUE(again.SaveState(dir.path().c_str()));
	EXPECT_EQ(Read(), kVersion1 + kA + kB) << "loading and saving keeps the bytes";
}

TEST_F(BanList, IdsOfOneBucketKeepTheirOrder)
{
	// `first` sums to 1 and `second` to 0; they are added as second_same_bucket, first, second,
	// and the file lists bucket 0 (second) and then bucket 1 in the order those two were added.
	const Bytes first = Id(1, 0), second = Id(0, 0);
	Bytes second_same_bucket = second;
	second_same_bucket[15] = 1;  // also sums to 1
	Load();
	mgr.SetPlayerBan(second_same_bucket.data(), true);
	mgr.SetPlayerBan(first.data(), true);
	mgr.SetPlayerBan(second.data(), true);
	ASSERT_TRUE(Save());
	EXPECT_EQ(Read(), kVersion1 + second + second_same_bucket + first);
}

TEST_F(BanList, LoadingShortForeignAndTrailingFiles)
{
	struct Case
	{
		const char *what;
		Bytes file;
		bool a_banned;
	};
	// No row reports a failed load; in the last row only the trailing 7 bytes are dropped, which
	// leaves one whole 16-byte ID after the 4-byte version.
	const Case cases[] = {
		{"version 1 alone: an empty list", kVersion1, false},
		{"a file shorter than the version", Bytes("\x01\x00", 2), false},
		{"version 2 loads nothing", Bytes("\x02\x00\x00\x00", 4) + kA, false},
		{"4 + 16 + 7 bytes: one ID, the fragment ignored", kVersion1 + kA + kB.substr(0, 7), true},
	};
	for (const Case &c : cases)
	{
		// Each row rewrites the file and reloads the same manager.
		Write(c.file);
		Load();
		EXPECT_EQ(Banned(kA), c.a_banned) << c.what;
		EXPECT_FALSE(Banned(kB)) << c.what;
		EXPECT_FALSE(mgr.LoadFailed()) << c.what;
	}
}

TEST_F(BanList, AForeignVersionIsReplacedByVersionOneWithTheCurrentList)
{
	Write(Bytes("\x02\x00\x00\x00", 4) + kA);
	Load();
	mgr.SetPlayerBan(kB.data(), true);
	ASSERT_TRUE(Save());
	// The version-2 contents, kA included, are gone: the saved file holds version 1 and kB alone,
	// 20 bytes.
	EXPECT_EQ(Read(), kVersion1 + kB);
}

TEST_F(BanList, TheSameIdTwiceNeedsTwoUnmutes)
{
	// Duplicates are not merged on load, so each unmute removes only one copy.
	Write(kVersion1 + kA + kA);
	Load();
	mgr.SetPlayerBan(kA.data(), false);
	EXPECT_TRUE(Banned(kA)) << "one copy is left";
	mgr.SetPlayerBan(kA.data(), false);
	EXPECT_FALSE(Banned(kA));
}

TEST_F(BanList, AMissingFileIsAnEmptyListAndTheSaveMakesIt)
{
	Load();
	EXPECT_FALSE(mgr.LoadFailed());
	ASSERT_TRUE(Save());
	// With nothing muted, the save writes the 4-byte version alone.
	EXPECT_EQ(Read(), kVersion1);
}

TEST_F(BanList, AFileThatCannotBeReadIsNeverSavedOver)
{
	// A folder in the file's place opens but every read fails.
	std::filesystem::create_directory(File());
	// The open succeeds and the read fails, so the manager marks the load as failed instead of
	// taking an empty list, and it refuses every later save.
	Load();
	EXPECT_TRUE(mgr.LoadFailed());
	mgr.SetPlayerBan(kA.data(), true);
	EXPECT_FALSE(Save());
	EXPECT_TRUE(std::filesystem::is_directory(File()));
	EXPECT_EQ(FilesInFolder(), 1) << "no temporary file left behind";
}

TEST_F(BanList, APathThatDoesNotFitIsNeitherReadNorWritten)
{
	// With a folder name of 300 characters, Init still returns true but marks the load as failed,
	// and a save to the same path is refused; BuildPath with no buffer also fails.
	const std::string deep = dir.path() + "/" + std::string(300, 'd');
	EXPECT_TRUE(mgr.Init(deep.c_str()));
	EXPECT_TRUE(mgr.LoadFailed());
	EXPECT_FALSE(mgr.SaveState(deep.c_str()));
	EXPECT_FALSE(CVoiceBanMgr::BuildPath(nullptr, 0, "x"));
}

std::string g_console;
void CaptureConsole(const char *format, ...)
{
	// vsnprintf cuts any line past 511 characters, and each call appends to g_console.
	char line[512];
	va_list args;
	va_start(args, format);
	vsnprintf(line, sizeof(line), format, args);
	va_end(args);
	g_console += line;
}

TEST_F(BanList, ASaveWhoseWriteFailsLeavesThePreviousFileAndNoTemporaryFile)
{
	const Bytes previous = kVersion1 + kB;
	Write(previous);
	Load();
	mgr.SetPlayerBan(kA.data(), true);
	mgr.SetPlayerBan(Id(7).data(), true);

	// The child may write 30 bytes per file: the new list (52 bytes) cannot be written.
	const pid_t child = fork();
	// The file size limit and the console hook apply only to the child; the child's copy of mgr
	// holds kB, kA and Id(7), 4 + 3 * 16 = 52 bytes, while the 20-byte previous file fits under
	// 30.
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		// With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
		// process, so SaveState sees the failure.
		signal(SIGXFSZ, SIG_IGN);
		const rlimit limit = {30, 30};
		setrlimit(RLIMIT_FSIZE, &limit);
		gEngfuncs.Con_Printf = CaptureConsole;
		const bool saved = mgr.SaveState(dir.path().c_str());
		// rfind at position 0 only matches at the start, so the console output must begin with the
		// warning.
		const bool warned = g_console.rfind("^3Warning: ^7cannot save the mute list to ", 0) == 0;
		// The exit status is 0 only when the save failed and the warning was printed; _exit skips
		// atexit handlers and the stdio buffers copied from the parent.
		_exit(!saved && warned ? 0 : 1);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must fail with a warning";
	EXPECT_EQ(Read(), previous) << "the old file byte for byte";
	EXPECT_EQ(FilesInFolder(), 1) << "the temporary file is removed";
}

}  // namespace
