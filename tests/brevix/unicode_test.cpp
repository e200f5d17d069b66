/*
 * Tests the UTF-8, UTF-16 and 32-bit decoders and converters under each error policy, together
 * with validation, repair, stripping and wide-token reading. The hand-written cases fix the edge
 * behaviour: rejected forms decode to a question mark, and output is cut only between characters.
 * Results are byte counts that include the terminator, or 0 when the output has room for the
 * terminator alone. A randomized test encodes well-formed code points with the system iconv and
 * expects each converter to reproduce iconv's bytes.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "brevix/unicode.h"

#if __has_include("public/utflib.h")
#include "public/utflib.h"
// Both conversions are visible together and resolve as two overloads.
static_assert(std::is_same<decltype(Q_UTF16ToUTF8(static_cast<char *>(nullptr), 0u,
							   static_cast<const unsigned short *>(nullptr), 0u)),
	unsigned>::value);
#endif
// The policy-driven overload takes the source first and returns int. Its counterpart, checked only
// where that header exists, takes the destination first and returns unsigned.
static_assert(std::is_same<decltype(Q_UTF16ToUTF8(static_cast<const uchar16 *>(nullptr), static_cast<char *>(nullptr),
							   0, STRINGCONVERT_REPLACE)),
	int>::value);

namespace {
// Builds a u16string from raw units, including lone surrogates that a u"" literal cannot hold.
std::u16string U16(std::initializer_list<uchar16> units)
{
	return std::u16string(units.begin(), units.end());
}

// Views the string's NUL-terminated storage as the library's uchar16 type. The pointer is valid
// only while the string lives.
const uchar16 *Ptr(const std::u16string &s)
{
	return reinterpret_cast<const uchar16 *>(s.c_str());
}

// One decode row: the input bytes, the code point expected, the number of bytes consumed, and
// whether an error is reported.
struct DecodeCase
{
	const char *bytes;
	uchar32 value;
	int consumed;
	bool error;
};

TEST(UnicodeDecode, Utf8ValidFormsDecodeAndInvalidOnesBecomeAQuestionMark)
{
	// A rejected sequence whose continuation bytes are present consumes its full declared length,
	// 2 for the overlong two-byte form. A stray continuation byte or an illegal lead byte consumes
	// 1, and a sequence cut short by the NUL consumes only the bytes before it. Two encoded
	// surrogate halves that form a pair decode as one character over 6 bytes.
	const DecodeCase cases[] = {
		{"A", 'A', 1, false},
		{"\xC3\xA9", 0xE9, 2, false},
		{"\xE2\x82\xAC", 0x20AC, 3, false},
		{"\xF0\x9F\x98\x80", 0x1F600, 4, false},
		{"\xC0\x80", '?', 2, true},                       // overlong NUL
		{"\xE0\x80\x80", '?', 3, true},                   // overlong
		{"\xF0\x80\x80\x80", '?', 4, true},               // overlong
		{"\xED\xA0\xBD\xED\xB8\x80", 0x1F600, 6, false},  // a surrogate pair, each half on its own
		{"\xED\xA0\xBDx", '?', 3, true},                  // a high surrogate alone
		{"\xED\xB8\x80", '?', 3, true},                   // a low surrogate alone
		{"\xEF\xBF\xBE", '?', 3, true},                   // U+FFFE
		{"\xEF\xB7\x90", '?', 3, true},                   // U+FDD0
		{"\xF4\x90\x80\x80", '?', 4, true},               // past U+10FFFF
		{"\x80", '?', 1, true},
		{"\xF8\x88\x80\x80\x80", '?', 1, true},
		{"\xC3", '?', 1, true},  // cut short by the NUL
		{"\xE2\x82", '?', 2, true},
		{"\xF0\x9F\x98", '?', 3, true},
	};
	for (const DecodeCase &c : cases)
	{
		uchar32 u = 0;
		bool bError = false;
		EXPECT_EQ(Q_UTF8ToUChar32(c.bytes, u, bError), c.consumed) << testing::PrintToString(c.bytes);
		EXPECT_EQ(u, c.value) << testing::PrintToString(c.bytes);
		EXPECT_EQ(bError, c.error) << testing::PrintToString(c.bytes);
		// This form returns the error flag instead of a length, so it must agree with the row's
		// error.
		EXPECT_EQ(V_UTF8ToUChar32(c.bytes, u), c.error);
	}
}

TEST(UnicodeDecode, Utf16AndThe32BitForm)
{
	uchar32 u;
	bool bError;
	const uchar16 pair[] = {0xD83D, 0xDE00, 0};
	// A valid pair consumes 2 units and a lone high surrogate consumes 1. A pair encoding a
	// noncharacter still consumes 2 but yields ? with the error set.
	EXPECT_EQ(Q_UTF16ToUChar32(pair, u, bError), 2);
	EXPECT_EQ(u, 0x1F600u);
	EXPECT_FALSE(bError);
	const uchar16 lone[] = {0xD83D, 'a', 0};
	EXPECT_EQ(Q_UTF16ToUChar32(lone, u, bError), 1);
	EXPECT_TRUE(bError);
	const uchar16 nonchar[] = {0xD83F, 0xDFFF, 0};  // U+1FFFF
	EXPECT_EQ(Q_UTF16ToUChar32(nonchar, u, bError), 2);
	EXPECT_TRUE(bError);
	EXPECT_EQ(u, static_cast<uchar32>('?'));

	const uchar32 wide[] = {0x1F600, 0};
	EXPECT_EQ(Q_UTF32ToUChar32(wide, u, bError), 1);
	EXPECT_EQ(u, 0x1F600u);
	// The 32-bit form also accepts a surrogate pair split over two units, and rejects values above
	// 0x10FFFF.
	const uchar32 widePair[] = {0xD800, 0xDC00, 0};
	EXPECT_EQ(Q_UTF32ToUChar32(widePair, u, bError), 2);
	EXPECT_EQ(u, 0x10000u);
	const uchar32 tooBig[] = {0x110000, 0};
	EXPECT_EQ(Q_UTF32ToUChar32(tooBig, u, bError), 1);
	EXPECT_TRUE(bError);
}

TEST(UnicodeConvert, SupplementaryCharactersTakeTwo32BitUnits)
{
	uchar32 out[4] = {1, 1, 1, 1};
	// The 32-bit output stores a supplementary character as a surrogate pair, so 12 bytes come
	// back: two 4-byte units and the terminator. Converting those units back gives the 4-byte
	// sequence and a NUL, 5.
	EXPECT_EQ(Q_UTF8ToUTF32("\xF0\x90\x80\x80", out, sizeof(out), STRINGCONVERT_REPLACE), 12);
	EXPECT_EQ(out[0], 0xD800u);
	EXPECT_EQ(out[1], 0xDC00u);
	EXPECT_EQ(out[2], 0u);
	EXPECT_EQ(Q_UChar32ToUTF32Len(0x10000), 2);

	char back[8];
	EXPECT_EQ(Q_UTF32ToUTF8(out, back, sizeof(back), STRINGCONVERT_REPLACE), 5);
	EXPECT_STREQ(back, "\xF0\x90\x80\x80");
}

TEST(UnicodeConvert, StopsBeforeACharacterThatDoesNotFit)
{
	const std::u16string ab = u"ab";
	char out[4] = {'x', 'x', 'x', 'x'};
	// With 2 bytes only a and the NUL fit, so b is dropped and the result is 2. With 4 bytes both
	// fit, giving 3.
	EXPECT_EQ(Q_UTF16ToUTF8(Ptr(ab), out, 2, STRINGCONVERT_REPLACE), 2);
	EXPECT_STREQ(out, "a");
	EXPECT_EQ(Q_UTF16ToUTF8(Ptr(ab), out, 4, STRINGCONVERT_REPLACE), 3);
	EXPECT_STREQ(out, "ab");

	// Never half a character.
	EXPECT_EQ(Q_UTF8ToUTF16("a\xF0\x9F\x98\x80", reinterpret_cast<uchar16 *>(out), 4, STRINGCONVERT_REPLACE), 4);
	EXPECT_EQ(reinterpret_cast<uchar16 *>(out)[0], 'a');
	EXPECT_EQ(reinterpret_cast<uchar16 *>(out)[1], 0);
}

// Each converter with an output of exactly one unit: terminated, result 0; an
// output of 0 bytes is left alone.
TEST(UnicodeConvert, OneUnitOutputsAreTerminated)
{
	const char *utf8 = "ab";
	const std::u16string utf16 = u"ab";
	const uchar32 utf32[] = {'a', 'b', 0};

	char c8[2] = {'x', 'x'};
	uchar16 c16[2] = {0x7777, 0x7777};
	uchar32 c32[2] = {0x7777, 0x7777};

	// Each call gives room for exactly one unit of its output type. Sizes such as 3 or 7, which
	// are not multiples of the unit size, still count as a single unit.
	EXPECT_EQ(Q_UTF16ToUTF8(Ptr(utf16), c8, 1, STRINGCONVERT_REPLACE), 0);
	EXPECT_EQ(c8[0], '\0');
	c8[0] = 'x';
	EXPECT_EQ(Q_UTF32ToUTF8(utf32, c8, 1, STRINGCONVERT_REPLACE), 0);
	EXPECT_EQ(c8[0], '\0');
	EXPECT_EQ(Q_UTF8ToUTF16(utf8, c16, 2, STRINGCONVERT_REPLACE), 0);
	EXPECT_EQ(c16[0], 0);
	c16[0] = 0x7777;
	EXPECT_EQ(Q_UTF32ToUTF16(utf32, c16, 3, STRINGCONVERT_REPLACE), 0);
	EXPECT_EQ(c16[0], 0);
	EXPECT_EQ(Q_UTF8ToUTF32(utf8, c32, 4, STRINGCONVERT_REPLACE), 0);
	EXPECT_EQ(c32[0], 0u);
	c32[0] = 0x7777;
	EXPECT_EQ(Q_UTF16ToUTF32(Ptr(utf16), c32, 7, STRINGCONVERT_REPLACE), 0);
	EXPECT_EQ(c32[0], 0u);

	char untouched = 'x';
	// Zero bytes for UTF-8, or 1 byte for UTF-16, is not room for even one unit, so nothing is
	// written.
	EXPECT_EQ(Q_UTF16ToUTF8(Ptr(utf16), &untouched, 0, STRINGCONVERT_REPLACE), 0);
	EXPECT_EQ(untouched, 'x');
	uchar16 untouched16 = 0x7777;
	EXPECT_EQ(Q_UTF8ToUTF16(utf8, &untouched16, 1, STRINGCONVERT_REPLACE), 0);
	EXPECT_EQ(untouched16, 0x7777);
}

// One policy row: the error policy, the UTF-8 text expected, and the byte count returned.
struct PolicyCase
{
	EStringConvertErrorPolicy policy;
	const char *expected;
	int result;
};

TEST(UnicodeConvert, LoneSurrogatesAreReplacedSkippedOrFailedByPolicy)
{
	// A lone high surrogate in the middle and at the end.
	const std::u16string text = U16({'a', 0xD800, 'b', 0xDBFF, 0});
	// Replace turns each lone surrogate into ?, giving a?b? and the NUL, 5 bytes. Skip drops them,
	// giving 3. Fail returns 0 with empty output, and each assert variant must match its plain
	// policy.
	const PolicyCase cases[] = {
		{STRINGCONVERT_REPLACE, "a?b?", 5},
		{STRINGCONVERT_ASSERT_REPLACE, "a?b?", 5},
		{STRINGCONVERT_SKIP, "ab", 3},
		{STRINGCONVERT_ASSERT_SKIP, "ab", 3},
		{STRINGCONVERT_FAIL, "", 0},
		{STRINGCONVERT_ASSERT_FAIL, "", 0},
	};
	for (const PolicyCase &c : cases)
	{
		char out[16];
		EXPECT_EQ(Q_UTF16ToUTF8(Ptr(text), out, sizeof(out), c.policy), c.result) << c.policy;
		EXPECT_STREQ(out, c.expected) << c.policy;
		// Measuring with a null output and a size of 0 must return the same count as the real
		// conversion.
		EXPECT_EQ(Q_UTF16ToUTF8(Ptr(text), nullptr, 0, c.policy), c.result) << "measured, " << c.policy;
	}

	// Noncharacters are replaced like any other error.
	uchar16 out16[8];
	EXPECT_EQ(Q_UTF8ToUTF16("\xEF\xBF\xBF\xEF\xB7\xAFz", out16, sizeof(out16), STRINGCONVERT_REPLACE), 8);
	EXPECT_EQ(out16[0], '?');
	EXPECT_EQ(out16[1], '?');
	EXPECT_EQ(out16[2], 'z');
	const uchar32 nonchars[] = {0xFFFE, 0x10FFFF, 0xFDD5, 'k', 0};
	char out8[8];
	EXPECT_EQ(Q_UTF32ToUTF8(nonchars, out8, sizeof(out8), STRINGCONVERT_REPLACE), 5);
	EXPECT_STREQ(out8, "???k");

	char empty[4] = {'x', 'x', 'x', 'x'};
	// Empty input still writes the terminator and reports 1 byte.
	EXPECT_EQ(Q_UTF16ToUTF8(Ptr(u""), empty, sizeof(empty), STRINGCONVERT_REPLACE), 1);
	EXPECT_EQ(empty[0], '\0');
}

TEST(UnicodeText, ValidatesAndRepairs)
{
	const char sixByte[] = "\xED\xA0\xBD\xED\xB8\x80";
	// A supplementary character spelled as two encoded surrogate halves fails validation. Repair
	// rewrites it in the 4-byte form and returns the new length with its NUL, 5.
	EXPECT_FALSE(Q_UnicodeValidate(sixByte));
	char repaired[sizeof(sixByte)];
	memcpy(repaired, sixByte, sizeof(sixByte));
	EXPECT_EQ(Q_UnicodeRepair(repaired), 5);
	EXPECT_STREQ(repaired, "\xF0\x9F\x98\x80");
	EXPECT_TRUE(Q_UnicodeValidate(repaired));

	char mixed[] = "a\xC0\x80"
				   "b\xFF\xE2\x82\xAC";
	EXPECT_FALSE(Q_UnicodeValidate(mixed));
	// Length counts the overlong pair and the stray byte as one character each, 5 in all.
	// Advancing by 2 skips a and the 2-byte overlong to reach offset 3, and repair drops the
	// invalid bytes, leaving 6 bytes with the NUL.
	EXPECT_EQ(Q_UnicodeLength(mixed), 5);
	EXPECT_EQ(Q_UnicodeAdvance(mixed, 2), mixed + 3);
	EXPECT_EQ(Q_UnicodeAdvance(mixed, 100), mixed + strlen(mixed));
	EXPECT_EQ(Q_UnicodeRepair(mixed), 6);
	EXPECT_STREQ(mixed, "ab\xE2\x82\xAC");

	// Never longer than 65534 bytes and the NUL.
	std::string big(70000, 'x');
	// The 70000 x's are cut to 65534 bytes, which with the terminator is 65535.
	EXPECT_EQ(Q_UnicodeRepair(&big[0]), 65535);
	EXPECT_EQ(strlen(big.c_str()), 65534u);
}

TEST(UnicodeText, StripsUnprintableCharactersAndSpace)
{
	char text[] = "a\tb\xC2\xA0";
	// The result is true only when the text changed. Here the tab and the trailing two-byte
	// character go.
	EXPECT_TRUE(Q_StripUnprintableAndSpace(text));
	EXPECT_STREQ(text, "ab");

	char clean[] = "plain text";
	EXPECT_FALSE(Q_StripUnprintableAndSpace(clean));
	EXPECT_STREQ(clean, "plain text");

	// Deprecated format characters and the ellipsis go; leading blanks are skipped,
	// trailing invisible spaces cut.
	char messy[] = "  x\xE2\x80\xAAy\xE2\x80\xA6z\xE2\x80\x8B\xEF\xBB\xBF";
	EXPECT_TRUE(Q_StripUnprintableAndSpace(messy));
	EXPECT_STREQ(messy, "xyz");
}

TEST(UnicodeText, ReadsWideTokens)
{
	bool bQuoted = false;
	wchar_t token[16];
	const wchar_t *text = L"  plain \"a \\\"b\\\" \\n\\x\" tail";
	// Leading blanks are skipped, and the call returns the position after the token. Inside
	// quotes, backslash-quote and backslash-n become a quote and a newline, while other escapes
	// such as backslash-x stay as written.
	const wchar_t *p = Q_ReadUToken(text, token, 16, bQuoted);
	EXPECT_STREQ(token, L"plain");
	EXPECT_FALSE(bQuoted);
	p = Q_ReadUToken(p, token, 16, bQuoted);
	EXPECT_STREQ(token, L"a \"b\" \n\\x");
	EXPECT_TRUE(bQuoted);
	// A size of 3 holds two characters and the terminator. The rest of the word is still consumed,
	// so p ends at the NUL and the next read gives an empty token.
	p = Q_ReadUToken(p, token, 3, bQuoted);
	EXPECT_STREQ(token, L"ta");
	EXPECT_EQ(*p, L'\0');
	p = Q_ReadUToken(p, token, 16, bQuoted);
	EXPECT_STREQ(token, L"");

	wchar_t untouched[2] = {L'x', L'y'};
	// A size of 0 writes no token but still moves p past the word.
	p = Q_ReadUToken(L"word rest", untouched, 0, bQuoted);
	EXPECT_EQ(untouched[0], L'x');
	EXPECT_STREQ(p, L" rest");
	EXPECT_STREQ(Q_AdvanceSpace(L" \t x"), L"x");
}

// The system's iconv as the reference for well-formed text.
std::string Iconv(const char *to, const char *from, const std::string &in)
{
	iconv_t cd = iconv_open(to, from);
	EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from << " -> " << to;
	// On failure an empty string is returned, so the caller's comparison fails instead of using an
	// invalid descriptor.
	if (cd == reinterpret_cast<iconv_t>(-1))
		return {};
	// Four output bytes per input byte, plus slack, leaves room for every target used here.
	std::string out(in.size() * 4 + 16, '\0');
	char *pIn = const_cast<char *>(in.data());
	size_t inLeft = in.size();
	char *pOut = &out[0];
	size_t outLeft = out.size();
	// One call converts all the input. Well-formed text must not fail, and outLeft then shows how
	// much of out was written.
	const size_t rc = iconv(cd, &pIn, &inLeft, &pOut, &outLeft);
	EXPECT_NE(rc, static_cast<size_t>(-1));
	iconv_close(cd);
	out.resize(out.size() - outLeft);
	return out;
}

// Draws a code point from 1 up to just below limit that Q_IsValidUChar32 accepts, retrying any
// draw it rejects. Band 0, for example, gives 1 to 0x7F, so no NUL can appear inside the text.
uchar32 RandomCodePoint(std::mt19937 &rng, uchar32 limit)
{
	for (;;)
	{
		// Favour the short forms so every encoded length shows up often.
		const int band = static_cast<int>(rng() % 4);
		const uchar32 top[] = {0x80, 0x800, 0x10000, limit};
		const uchar32 u = 1 + rng() % (std::min(top[band], limit) - 1);
		if (Q_IsValidUChar32(u))
			return u;
	}
}

// Returns the raw bytes of a zero-terminated array of any unit width, without the terminator, for
// comparison with iconv's byte output.
template <typename Unit>
std::string Bytes(const Unit *p)
{
	size_t n = 0;
	while (p[n])
		++n;
	return std::string(reinterpret_cast<const char *>(p), n * sizeof(Unit));
}

TEST(UnicodeConvert, AgreesWithIconvOnWellFormedText)
{
	// A fixed seed gives every run the same inputs, so a failing round can be reproduced.
	std::mt19937 rng(20261214);
	for (int round = 0; round < 200; ++round)
	{
		const bool bBmp = round % 2 == 0;  // the 32-bit form matches UTF-32 only below U+10000
		std::vector<uchar32> points(1 + rng() % 64);
		for (uchar32 &u : points)
			u = RandomCodePoint(rng, bBmp ? 0x10000 : 0x110000);
		const std::string ucs4(reinterpret_cast<const char *>(points.data()), points.size() * 4);
		const std::string utf8 = Iconv("UTF-8", "UTF-32LE", ucs4);
		const std::string utf16 = Iconv("UTF-16LE", "UTF-32LE", ucs4);

		// Buffers are sized for the worst case plus a terminator: 2 units per point in UTF-16 and
		// in the 32-bit form, and 4 bytes per point in UTF-8.
		std::vector<uchar16> out16(points.size() * 2 + 1);
		std::vector<char> out8(points.size() * 4 + 1);
		std::vector<uchar32> out32(points.size() * 2 + 1);
		const int cub16 = static_cast<int>(out16.size() * 2);
		const int cub8 = static_cast<int>(out8.size());
		const int cub32 = static_cast<int>(out32.size() * 4);

		// The UTF-16 result counts its 2-byte terminator and the UTF-8 result its 1-byte NUL.
		EXPECT_EQ(Q_UTF8ToUTF16(utf8.c_str(), out16.data(), cub16, STRINGCONVERT_FAIL),
			static_cast<int>(utf16.size()) + 2);
		EXPECT_EQ(Bytes(out16.data()), utf16) << "UTF-8 to UTF-16, round " << round;

		// iconv's UTF-16 bytes are copied into units with a zero added after them, because the
		// converters read up to a terminator.
		std::vector<uchar16> in16(utf16.size() / 2 + 1, 0);
		memcpy(in16.data(), utf16.data(), utf16.size());
		EXPECT_EQ(Q_UTF16ToUTF8(in16.data(), out8.data(), cub8, STRINGCONVERT_FAIL), static_cast<int>(utf8.size()) + 1);
		EXPECT_EQ(std::string(out8.data()), utf8) << "UTF-16 to UTF-8, round " << round;

		if (!bBmp)
			continue;
		// These conversions are checked by their output bytes only, not by their return values.
		Q_UTF8ToUTF32(utf8.c_str(), out32.data(), cub32, STRINGCONVERT_FAIL);
		EXPECT_EQ(Bytes(out32.data()), ucs4) << "UTF-8 to 32-bit, round " << round;
		Q_UTF16ToUTF32(in16.data(), out32.data(), cub32, STRINGCONVERT_FAIL);
		EXPECT_EQ(Bytes(out32.data()), ucs4) << "UTF-16 to 32-bit, round " << round;

		std::vector<uchar32> in32(points);
		in32.push_back(0);
		Q_UTF32ToUTF8(in32.data(), out8.data(), cub8, STRINGCONVERT_FAIL);
		EXPECT_EQ(std::string(out8.data()), utf8) << "32-bit to UTF-8, round " << round;
		Q_UTF32ToUTF16(in32.data(), out16.data(), cub16, STRINGCONVERT_FAIL);
		EXPECT_EQ(Bytes(out16.data()), utf16) << "32-bit to UTF-16, round " << round;
	}
}
}  // namespace
