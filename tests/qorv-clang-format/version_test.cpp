/*
 * Checks ParseVersion, which looks for the first "version" marker in the given bytes and answers
 * the number after it, or -1. Blanks and tabs may come between marker and number, but a line feed
 * or a "v" gives -1, and with two markers the first decides, as "first version 9 then version 20"
 * gives 9.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "utils/qorv-clang-format/child.h"

namespace {

struct VersionCase {
	const char *text;
	int major;
};

TEST(QcfVersion, MajorIsTheNumberAfterVersion)
{
	const VersionCase cases[] = {
		{"Debian clang-format version 19.1.7 (3~deb12u1)\n", 19},
		{"clang-format version 17.0.0\n", 17},
		{"Ubuntu clang-format version 16.0.6 (15)\n", 16},
		{"clang-format version \t 21\n", 21},
		{"clang-format version 18", 18},
		{"version 100.1", 100},
		{"first version 9 then version 20", 9},
		{"clang-format version v19\n", -1},
		{"clang-format version\n19\n", -1},
		{"clang-format 19.1.7\n", -1},
		{"clang-format version ", -1},
		{"", -1},
	};
	for (const VersionCase &c : cases)
		EXPECT_EQ(ParseVersion(c.text, strlen(c.text)), c.major) << '"' << c.text << '"';
}

TEST(QcfVersion, MarkerAfterANulByteIsStillFound)
{
	// The search runs over the given length, so the NUL at byte 4 does not end it.
	static const char text[] = "junk\0clang-format version 18.1\n";
	EXPECT_EQ(ParseVersion(text, sizeof(text) - 1), 18);
}

} // namespace
