/*
 * Tests rewriting and post-processing real files in a temporary folder. WriteTheFile must keep the
 * file's mode, write through a symbolic link into its target, and on failure leave the original
 * whole with no extra file beside it; ReadTheFile must read past a single block; PostProcessFile
 * reads a file, applies the parenthesis collapse and writes it back, and when nothing changes the
 * file keeps its inode. Missing paths and folders make both calls fail.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/qorv-clang-format/run_util.h"
#include "utils/qorv-clang-format/files.h"

namespace {

using qcf_test::ReadFile;
using qcf_test::TempDir;
using qcf_test::WriteFile;

int ModeOf(const std::string &path)
{
	struct stat st;
	EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
	// Masks to permission, setuid, setgid and sticky bits so the comparison ignores the file type
	// bits.
	return st.st_mode & 07777;
}

size_t EntriesIn(const std::string &dir)
{
	size_t count = 0;
	for (const auto &entry : std::filesystem::directory_iterator(dir)) {
		(void)entry;
		count++;
	}
	return count;
}

TEST(QcfFiles, RewriteKeepsTheMode)
{
	TempDir tmp;
	// 0444 is read-only, yet the rewrite must still succeed and leave the file read-only.
	for (const int mode : {0600, 0640, 0755, 0444}) {
		const std::string path = tmp / ("file" + std::to_string(mode));
		WriteFile(path, "old text\n", mode);
		ASSERT_TRUE(WriteTheFile(path.c_str(), "new\n", 4)) << std::oct << mode;
		EXPECT_EQ(ReadFile(path), "new\n");
		EXPECT_EQ(ModeOf(path), mode);
	}
	// One file per mode; a fifth entry would be a temporary file that was neither renamed into
	// place nor removed.
	EXPECT_EQ(EntriesIn(tmp.path()), 4u) << "a temporary file was left behind";
}

TEST(QcfFiles, RewriteThroughASymbolicLinkKeepsTheLink)
{
	TempDir tmp;
	qcf_test::MakeDirs(tmp / "real");
	WriteFile(tmp / "real/target.cpp", "old\n");
	ASSERT_EQ(symlink("real/target.cpp", (tmp / "link.cpp").c_str()), 0);

	ASSERT_TRUE(WriteTheFile((tmp / "link.cpp").c_str(), "new\n", 4));
	EXPECT_TRUE(std::filesystem::is_symlink(tmp / "link.cpp"));
	EXPECT_EQ(ReadFile(tmp / "real/target.cpp"), "new\n");
	// A single entry in real means the link's target was rewritten and no temporary file stayed
	// next to it.
	EXPECT_EQ(EntriesIn(tmp / "real"), 1u);
}

TEST(QcfFiles, FailedWriteLeavesTheOriginalWhole)
{
	TempDir tmp;
	const std::string path = tmp / "big.cpp";
	const std::string original(64 * 1024, 'x');
	WriteFile(path, original);

	// Files may not grow past 1 KiB: the new text cannot be written out.
	signal(SIGXFSZ, SIG_IGN);
	// Soft limit 1024 bytes, hard limit unlimited: the 64 KiB original already exists, but the 8
	// KiB replacement cannot be written out.
	const rlimit limit = {1024, RLIM_INFINITY};
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
	const std::string replacement(8 * 1024, 'y');
	EXPECT_FALSE(WriteTheFile(path.c_str(), replacement.data(), replacement.size()));

	EXPECT_EQ(ReadFile(path), original);
	EXPECT_EQ(EntriesIn(tmp.path()), 1u) << "a temporary file was left behind";
}

TEST(QcfFiles, MissingFileOrAFolderIsAFailure)
{
	TempDir tmp;
	EXPECT_FALSE(WriteTheFile((tmp / "missing.cpp").c_str(), "x", 1));
	EXPECT_FALSE(PostProcessFile((tmp / "missing.cpp").c_str()));
	// A folder is not a file to process, so this fails as well.
	EXPECT_FALSE(PostProcessFile(tmp.path().c_str()));
	// The failed write must not create the file it was asked to replace.
	EXPECT_FALSE(std::filesystem::exists(tmp / "missing.cpp"));
}

TEST(QcfFiles, ReadTakesFilesLargerThanOneBlock)
{
	TempDir tmp;
	std::string text;
	// At least 24593 bytes, more than three 8192-byte blocks, so the read must keep going past the
	// first block and end on a partial one.
	for (int i = 0; text.size() < 3 * 8192 + 17; i++)
		text += "line " + std::to_string(i) + " f( (x) );\n";
	WriteFile(tmp / "a.cpp", text);

	qcf_buf_t buf = {};
	ASSERT_TRUE(ReadTheFile((tmp / "a.cpp").c_str(), &buf));
	EXPECT_EQ(std::string(buf.data, buf.len), text);
	BufFree(&buf);
}

TEST(QcfFiles, PostProcessRewritesWithTheCollapse)
{
	TempDir tmp;
	WriteFile(tmp / "a.cpp", "f( (x) ); // ( (\n", 0640);
	ASSERT_TRUE(PostProcessFile((tmp / "a.cpp").c_str()));
	// The pair in code joins while the "( (" inside the line comment stays; the mode 0640 survives
	// the rewrite.
	EXPECT_EQ(ReadFile(tmp / "a.cpp"), "f((x)); // ( (\n");
	EXPECT_EQ(ModeOf(tmp / "a.cpp"), 0640);

	WriteFile(tmp / "empty.cpp", "");
	ASSERT_TRUE(PostProcessFile((tmp / "empty.cpp").c_str()));
	EXPECT_EQ(ReadFile(tmp / "empty.cpp"), "");
}

TEST(QcfFiles, NothingToCollapseLeavesTheFileUntouched)
{
	TempDir tmp;
	const std::string path = tmp / "a.cpp";
	WriteFile(path, "f((x)); // ( (\n");
	struct stat before;
	ASSERT_EQ(stat(path.c_str(), &before), 0);
	ASSERT_TRUE(PostProcessFile(path.c_str()));
	struct stat after;
	ASSERT_EQ(stat(path.c_str(), &after), 0);
	// The same inode shows the file was not replaced by a new one, since the collapse had nothing
	// to change.
	EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
	EXPECT_EQ(ReadFile(path), "f((x)); // ( (\n");
}

} // namespace
