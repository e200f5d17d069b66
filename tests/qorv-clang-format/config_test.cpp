#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/qorv-clang-format/run_util.h"
#include "utils/qorv-clang-format/config.h"

namespace {

using qcf_test::MakeDirs;
using qcf_test::TempDir;
using qcf_test::WriteFile;

struct ParseCase {
	const char *text;
	bool expected;
};

TEST(QcfConfig, KeyIsReadFromCommentLinesOnly)
{
	// From the cases: only a line whose first non-blank is a single '#' counts, blanks and tabs
	// may surround the key and colon, a value beginning with lowercase "true" (even "trueish")
	// sets true, "false" sets false, and "True", "1", "maybe" or a missing colon change nothing.
	const ParseCase cases[] = {
		{"", false},
		{"# QorvCollapseParens: true\n", true},
		{"#QorvCollapseParens:true", true},
		{" \t#\t QorvCollapseParens \t: \ttrue\n", true},
		{"# QorvCollapseParens: trueish\n", true},
		{"# QorvCollapseParens: true\r\n", true},
		{"# QorvCollapseParens: tru\n", false},
		{"# QorvCollapseParens: True\n", false},
		{"# QorvCollapseParens: 1\n", false},
		{"# QorvCollapseParens true\n", false},
		{"# QorvCollapseParensX: true\n", false},
		{"## QorvCollapseParens: true\n", false},
		{"QorvCollapseParens: true\n", false},
		{"BasedOnStyle: LLVM # QorvCollapseParens: true\n", false},
		{"# QorvCollapseParens: true\n# QorvCollapseParens: false\n", false},
		{"# QorvCollapseParens: false\n# QorvCollapseParens: true\n", true},
		{"# QorvCollapseParens: true\n# QorvCollapseParens: maybe\n", true},
		{"# QorvCollapseParens: true\nQorvCollapseParens: false\n", true},
		{"BasedOnStyle: LLVM\n  # QorvCollapseParens: true\nIndentWidth: 4\n", true},
	};
	for (const ParseCase &c : cases) {
		qcf_config_t config = ConfigDefault();
		ParseConfigText(&config, c.text, strlen(c.text));
		EXPECT_EQ(config.collapse_parens, c.expected) << '"' << c.text << '"';
	}
}

TEST(QcfConfig, ValueIsReadWithinTheGivenLength)
{
	const std::string text = "# QorvCollapseParens: true";
	qcf_config_t config = ConfigDefault();
	// The text is 26 bytes; passing 25 drops the final "e", so the parser must stop at the given
	// length, not at the NUL, and then rejects "tru".
	ParseConfigText(&config, text.data(), text.size() - 1); // "tru"
	EXPECT_FALSE(config.collapse_parens);
}

std::vector<std::string> TestedPaths(const char *start)
{
	std::vector<std::string> tested;
	char path[1024];
	// The callback records each candidate and answers false, so FindConfig never accepts one and
	// walks all the way up, leaving every tested path in the vector.
	const bool found = FindConfig(start, path, sizeof(path), [](const char *p, void *context) {
			static_cast<std::vector<std::string> *>(context)->push_back(p);
			return false; }, &tested);
	EXPECT_FALSE(found);
	return tested;
}

TEST(QcfConfig, WalkStopsBelowTheRoot)
{
	EXPECT_EQ(TestedPaths("/a/b/c"), (std::vector<std::string>{"/a/b/c/.clang-format", "/a/b/.clang-format", "/a/.clang-format"}));
	EXPECT_EQ(TestedPaths("/a"), (std::vector<std::string>{"/a/.clang-format"}));
	EXPECT_EQ(TestedPaths("/"), (std::vector<std::string>{}));
}

TEST(QcfConfig, OverlongPathIsTestedCutShort)
{
	const std::string dir = "/" + std::string(1010, 'd');
	const std::vector<std::string> tested = TestedPaths(dir.c_str());
	ASSERT_EQ(tested.size(), 1u);
	EXPECT_EQ(tested[0].size(), 1023u);
	EXPECT_EQ(tested[0], (dir + "/.clang-format").substr(0, 1023));
}

TEST(QcfConfig, NearestStyleFileWins)
{
	TempDir tmp;
	MakeDirs(tmp / "a/b/c/d");
	WriteFile(tmp / "a/.clang-format", "# QorvCollapseParens: true\n");
	// A folder of that name is not a style file; the walk goes on past it.
	MakeDirs(tmp / "a/b/c/.clang-format");

	ASSERT_EQ(chdir((tmp / "a/b/c/d").c_str()), 0);
	EXPECT_TRUE(LoadConfig().collapse_parens);

	// The nearer file in b now decides alone, with false, even though a's file above still says
	// true: files are not merged.
	WriteFile(tmp / "a/b/.clang-format", "BasedOnStyle: LLVM\n# QorvCollapseParens: false\n");
	EXPECT_FALSE(LoadConfig().collapse_parens);

	ASSERT_EQ(chdir((tmp / "a").c_str()), 0);
	// Starting in a, the walk never looks below it, so b's file is unseen and a's true applies
	// again.
	EXPECT_TRUE(LoadConfig().collapse_parens);
}

TEST(QcfConfig, NoStyleFileMeansDefaults)
{
	TempDir tmp;
	ASSERT_EQ(chdir(tmp.path().c_str()), 0);
	// Whatever lies above the temporary folder, an empty folder of our own has nothing.
	char path[1024];
	// Skips rather than fails when some style file above the temporary folder would be found,
	// since it, not the defaults, would then decide.
	if (FindConfig(tmp.path().c_str(), path, sizeof(path)))
		GTEST_SKIP() << "a style file above the temporary folder: " << path;
	EXPECT_FALSE(LoadConfig().collapse_parens);
}

} // namespace
