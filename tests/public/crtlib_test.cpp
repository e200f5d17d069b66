/*
 * Checks the bounded string helpers Q_snprintf and Q_sprintf, Q_strncpy, Q_atoi, Q_pretifymem and
 * COM_FileBase. Most table cases first fill a 16- or 72-byte buffer with '#'. A byte still reading
 * '#' just past the given size then proves nothing was written beyond it. The format helpers
 * report a cut as -1, while Q_strncpy returns the count of characters it copied. Q_pretifymem
 * hands back pointers into eight buffers that it uses in turn.
 */
#include "public/crtlib.h"

#include <climits>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// One row of a table test: the input text, the buffer size, the expected buffer contents and the
// expected return value. The COM_FileBase cases leave the result at 0 unused.
struct FormatCase
{
	const char *text;
	size_t size;
	const char *expected;
	int result;
};

// Q_snprintf returns the length written when the text and its terminator fit, and -1 when the text
// is cut. For example, "abcde" into 4 keeps "abc" plus the terminator.
TEST(Snprintf, CutsToSizeAndReportsTruncation)
{
	const FormatCase cases[] = {
		{"abcde", 4, "abc", -1},
		{"abc", 4, "abc", 3},
		{"abcd", 4, "abc", -1},  // a text as long as the buffer leaves no room for the terminator
		{"", 1, "", 0},
		{"abc", 1, "", -1},
	};
	for (const FormatCase &c : cases)
	{
		char buffer[16];
		memset(buffer, '#', sizeof(buffer));
		EXPECT_EQ(Q_snprintf(buffer, c.size, "%s", c.text), c.result) << c.text << " into " << c.size;
		EXPECT_STREQ(buffer, c.expected) << c.text << " into " << c.size;
		// Nothing is written past the buffer's size.
		EXPECT_EQ(buffer[c.size], '#') << c.text << " into " << c.size;
	}
}

// Size 0 or a null buffer returns -1, and the four bytes stay "xyzw".
TEST(Snprintf, SizeZeroWritesNothing)
{
	char buffer[4] = {'x', 'y', 'z', 'w'};
	EXPECT_EQ(Q_snprintf(buffer, 0, "%s", "abc"), -1);
	EXPECT_EQ(memcmp(buffer, "xyzw", 4), 0);
	EXPECT_EQ(Q_snprintf(nullptr, 16, "%s", "abc"), -1);
}

TEST(Snprintf, FormatsArguments)
{
	char buffer[32];
	EXPECT_EQ(Q_snprintf(buffer, sizeof(buffer), "%s/.clang-format", "/home/me"), 22);
	EXPECT_STREQ(buffer, "/home/me/.clang-format");
	// "%4i" pads 7 to four places, so "   7: 1.50" is 10 characters.
	EXPECT_EQ(Q_snprintf(buffer, sizeof(buffer), "%4i: %.2f", 7, 1.5), 10);
	EXPECT_STREQ(buffer, "   7: 1.50");
}

// Q_sprintf takes its size from the array. 256 bytes hold 255 characters, so exactly 255
// characters still fit and return 255, while 2000 are cut to 255 and return -1.
TEST(Snprintf, FixedBuffersKeepTheirLastByteForTheTerminator)
{
	const std::string long_text(2000, 'x');

	char small[256];
	EXPECT_EQ(Q_sprintf(small, "%s", long_text.c_str()), -1);
	EXPECT_EQ(strlen(small), 255u);
	EXPECT_EQ(Q_sprintf(small, "%s", long_text.substr(0, 255).c_str()), 255);

	char large[1024];
	EXPECT_EQ(Q_sprintf(large, "%s", long_text.c_str()), -1);
	EXPECT_EQ(strlen(large), 1023u);
	EXPECT_EQ(Q_sprintf(large, "%d", 42), 2);
	EXPECT_STREQ(large, "42");
}

// Q_strncpy returns the number of characters copied. 7 fit in 8 bytes, longer text is cut to 7,
// and size 1 leaves only the terminator.
TEST(Strncpy, CopiesWholeOrCutAndAlwaysTerminates)
{
	const FormatCase cases[] = {
		{"host", 8, "host", 4},
		{"abcdefg", 8, "abcdefg", 7},
		{"abcdefgh", 8, "abcdefg", 7},
		{"abcdefghijk", 8, "abcdefg", 7},
		{"abc", 1, "", 0},
		{"", 8, "", 0},
	};
	for (const FormatCase &c : cases)
	{
		char buffer[16];
		memset(buffer, '#', sizeof(buffer));
		EXPECT_EQ(Q_strncpy(buffer, c.text, c.size), static_cast<size_t>(c.result)) << c.text << " into " << c.size;
		EXPECT_STREQ(buffer, c.expected) << c.text << " into " << c.size;
		EXPECT_EQ(buffer[c.size], '#') << c.text << " into " << c.size;
	}
}

// Size 0 or a null source leaves the buffer as it was and returns 0. A null destination also
// returns 0.
TEST(Strncpy, NullPointersAndSizeZeroDoNothing)
{
	char buffer[4] = {'x', 'y', 'z', '\0'};
	EXPECT_EQ(Q_strncpy(buffer, "abc", 0), 0u);
	EXPECT_STREQ(buffer, "xyz");
	EXPECT_EQ(Q_strncpy(buffer, nullptr, sizeof(buffer)), 0u);
	EXPECT_STREQ(buffer, "xyz");
	EXPECT_EQ(Q_strncpy(nullptr, "abc", sizeof(buffer)), 0u);
}

// Leading spaces, one minus sign, 0x hex in either case and a quoted character are accepted.
// Reading stops at the first character that does not fit.
TEST(Atoi, ReadsTheNumberAtTheStart)
{
	const struct
	{
		const char *text;
		int expected;
	} cases[] = {
		{"  -0x1F", -31},
		{"'A", 65},
		{"-'A", -65},
		{"'", 0},
		{"12ab", 12},
		{"007", 7},
		{"-12", -12},
		{"0XfF", 255},
		{"0x1g", 1},
		{"0x", 0},
		{"abc", 0},
		{"", 0},
		{"    ", 0},
		{"+5", 0},   // no plus sign
		{"\t5", 0},  // only spaces are skipped
		{"--5", 0},
		{"- 5", 0},
		{"2147483647", INT_MAX},
		{"-2147483648", INT_MIN},
		{"2147483648", INT_MIN},  // wraps around in 32 bits
		{"4294967297", 1},
		{"0x80000000", INT_MIN},
		{"0x123456789", 0x23456789},
	};
	// Values build up in 32 bits. 2147483648 wraps to INT_MIN, 4294967297 (2^32 + 1) gives 1, and
	// 0x123456789 loses its top digit.
	for (const auto &c : cases)
		EXPECT_EQ(Q_atoi(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Atoi, NullTextIsZero)
{
	EXPECT_EQ(Q_atoi(nullptr), 0);
}

// Values above 1024 move to the next unit: 1234567 / 1048576 = 1.18 Mb and 5000 / 1024 = 4.88 Kb,
// while 1024 itself stays in bytes. Whole results drop their decimals, so 2048 prints as 2 Kb.
TEST(Pretifymem, PicksTheUnitAndGroupsThousands)
{
	const struct
	{
		float value;
		int digits;
		const char *expected;
	} cases[] = {
		{1234567.0f, 2, "1.18 Mb"},
		{5000.0f, 2, "4.88 Kb"},
		{1000.0f, 2, "1,000 bytes"},
		{1024.0f, 2, "1,024 bytes"},  // the unit changes only above 1024
		{1025.0f, 2, "1.00 Kb"},
		{0.0f, 2, "0 bytes"},
		{2048.0f, 2, "2 Kb"},
		{1048576.0f, 2, "1,024 Kb"},
		{1048577.0f, 2, "1 Mb"},  // within 0.00001 of a whole number
		{1536.0f, 3, "1.500 Kb"},
		{999.5f, 2, "999.50 bytes"},
		{999.999999f, 2, "1,000 bytes"},
		{1234567890.0f, 2, "1,177.38 Mb"},
		{123456.0f * 1048576.0f, 1, "123,456 Mb"},
		{1234567.5f * 1048576.0f, 0, "1,234,568 Mb"},
		{-1000.0f, 2, "-1,000 bytes"},
		{-100.0f, 2, "-100 bytes"},  // a sign is no digit to group
	};
	// Grouping applies to the integer part only. 1234567890 / 1048576 = 1177.38, which prints as
	// 1,177.38 Mb.
	for (const auto &c : cases)
		EXPECT_STREQ(Q_pretifymem(c.value, c.digits), c.expected) << c.value;
}

TEST(Pretifymem, HugeValuesStayInsideTheBuffer)
{
	// 3e38 bytes is about 2.86e32 Mb, so the text begins with 2. Even 30 requested decimals must
	// stay under 32 characters.
	const char *const text = Q_pretifymem(3.0e38f, 2);
	EXPECT_LT(strlen(text), 32u);
	EXPECT_EQ(text[0], '2');
	EXPECT_LT(strlen(Q_pretifymem(3.0e30f, 30)), 32u);
}

// Each call returns the next of eight buffers, so eight results can be held at once and the ninth
// call overwrites the first.
TEST(Pretifymem, EightResultsStayAliveAtOnce)
{
	const char *results[8];
	for (int i = 0; i < 8; i++)
		results[i] = Q_pretifymem(static_cast<float>(i + 1), 2);
	std::set<const char *> distinct(results, results + 8);
	EXPECT_EQ(distinct.size(), 8u);
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(std::string(results[i]), std::to_string(i + 1) + " bytes");
	// The ninth call reuses the first buffer.
	EXPECT_EQ(Q_pretifymem(9.0f, 2), results[0]);
}

TEST(FileBaseWithSize, TakesTheNameWithoutFoldersOrExtension)
{
	const FormatCase cases[] = {
		{"maps/de_dust.bsp", 64, "de_dust", 0},
		{"models\\player\\gign.mdl", 64, "gign", 0},
		{"mixed/dir\\name.txt", 64, "name", 0},
		{"noext", 64, "noext", 0},
		{"a.b/c.d.e", 64, "c.d", 0},
		{"a/b.c/d", 64, "d", 0},  // a dot in a folder is no extension
		{"dir/", 64, "", 0},
		{"dir/.hidden", 64, "", 0},
		{"", 64, "", 0},
		{"maps/de_dust.bsp", 4, "de_", 0},
		{"maps/de_dust.bsp", 1, "", 0},
	};
	for (const FormatCase &c : cases)
	{
		char buffer[72];
		memset(buffer, '#', sizeof(buffer));
		COM_FileBase(c.text, buffer, c.size);
		EXPECT_STREQ(buffer, c.expected) << c.text << " into " << c.size;
		EXPECT_EQ(buffer[c.size], '#') << c.text << " into " << c.size;
	}
}

// Size 0 leaves the buffer untouched, a null input empties it, and a null output is accepted.
// Source and destination may also be the same array.
TEST(FileBaseWithSize, SizeZeroNullAndInPlace)
{
	char buffer[16] = "keep";
	COM_FileBase("maps/x.bsp", buffer, 0);
	EXPECT_STREQ(buffer, "keep");
	COM_FileBase(nullptr, buffer, sizeof(buffer));
	EXPECT_STREQ(buffer, "");
	COM_FileBase("maps/x.bsp", nullptr, 16);

	char path[32] = "sound/weapons/ak47-1.wav";
	COM_FileBase(path, path, sizeof(path));
	EXPECT_STREQ(path, "ak47-1");
}

}  // namespace
