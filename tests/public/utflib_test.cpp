#include "public/utflib.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string Hex(const std::vector<unsigned> &values)
{
	std::string text;
	char item[16];
	for (unsigned v : values)
	{
		snprintf(item, sizeof(item), "%s%X", text.empty() ? "" : " ", v);
		text += item;
	}
	return text;
}

struct DecodeCase
{
	std::vector<unsigned> input;
	std::vector<unsigned> results;  // what each fed byte (or unit) returns
};

TEST(CodecDecodeUTF8, FeedsOneByteAtATime)
{
	const DecodeCase cases[] = {
		{{0x41}, {0x41}},
		{{0xD0, 0x90}, {0, 0x410}},
		{{0xE2, 0x82, 0xAC}, {0, 0, 0x20AC}},
		{{0xF0, 0x9F, 0x98, 0x80}, {0, 0, 0, 0x1F600}},
		// Plain ASCII inside a sequence is taken as a continuation byte.
		{{0xC3, 0x41}, {0, 0xC1}},
		// A lead byte inside a sequence breaks it and is lost with it; the
		// continuation bytes after it are then strays.
		{{0xC3, 0xC3, 0x41}, {0, 0, 0x41}},
		{{0xE2, 0x82, 0xE2, 0x82, 0xAC}, {0, 0, 0, 0, 0}},
		// Stray continuation bytes and bytes that never start a sequence.
		{{0x80, 0xBF, 0x41}, {0, 0, 0x41}},
		{{0xF8, 0xFF, 0x42}, {0, 0, 0x42}},
		// Overlong forms, surrogates and values beyond U+10FFFF pass through.
		{{0xC0, 0xAF}, {0, 0x2F}},
		{{0xED, 0xA0, 0x80}, {0, 0, 0xD800}},
		{{0xF4, 0x90, 0x80, 0x80}, {0, 0, 0, 0x110000}},
		{{0xF7, 0xBF, 0xBF, 0xBF}, {0, 0, 0, 0x1FFFFF}},
		// An overlong NUL completes as 0, which reads as nothing.
		{{0xC0, 0x80, 0x41}, {0, 0, 0x41}},
	};
	for (const DecodeCase &c : cases)
	{
		utfstate_t state = {};
		std::vector<unsigned> results;
		for (unsigned byte : c.input)
			results.push_back(Q_DecodeUTF8(&state, byte));
		EXPECT_EQ(Hex(results), Hex(c.results)) << "bytes " << Hex(c.input);
		EXPECT_EQ(state.len, 0) << "bytes " << Hex(c.input) << " left a sequence open";
	}
}

TEST(CodecDecodeUTF8, TruncatedSequenceStaysOpen)
{
	utfstate_t state = {};
	EXPECT_EQ(Q_DecodeUTF8(&state, 0xE2), 0u);
	EXPECT_EQ(Q_DecodeUTF8(&state, 0x82), 0u);
	EXPECT_EQ(state.len, 2);
	EXPECT_EQ(state.k, 1);
}

TEST(CodecEncodeUTF8, WritesOneToFourBytes)
{
	const struct
	{
		unsigned ch;
		std::vector<unsigned> bytes;
	} cases[] = {
		{0x00, {0x00}},
		{0x41, {0x41}},
		{0x7F, {0x7F}},
		{0x80, {0xC2, 0x80}},
		{0x7FF, {0xDF, 0xBF}},
		{0x800, {0xE0, 0xA0, 0x80}},
		{0x20AC, {0xE2, 0x82, 0xAC}},
		{0xD800, {0xED, 0xA0, 0x80}},  // surrogates are written, not refused
		{0xFFFF, {0xEF, 0xBF, 0xBF}},
		{0x10000, {0xF0, 0x90, 0x80, 0x80}},
		{0x1F600, {0xF0, 0x9F, 0x98, 0x80}},
		{0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
	};
	for (const auto &c : cases)
	{
		char out[8];
		memset(out, 0x55, sizeof(out));
		const unsigned length = Q_EncodeUTF8(out, c.ch);
		std::vector<unsigned> bytes;
		for (unsigned i = 0; i < length; i++)
			bytes.push_back(static_cast<unsigned char>(out[i]));
		EXPECT_EQ(Hex(bytes), Hex(c.bytes)) << "U+" << Hex({c.ch});
		EXPECT_EQ(out[length], 0x55) << "U+" << Hex({c.ch}) << " wrote past its length";
	}
}

TEST(CodecEncodeUTF8, NeverWritesMoreThanFourBytes)
{
	char out[8];
	memset(out, 0x55, sizeof(out));
	EXPECT_EQ(Q_EncodeUTF8(out, 0xFFFFFFFFu), 4u);
	EXPECT_EQ(out[4], 0x55);
}

TEST(CodecEncodeUTF8, DecoderReadsBackEveryCodePoint)
{
	for (unsigned ch = 1; ch <= 0x10FFFF; ch += (ch < 0x1000 ? 1 : 7))
	{
		char out[4];
		const unsigned length = Q_EncodeUTF8(out, ch);
		utfstate_t state = {};
		unsigned result = 0;
		for (unsigned i = 0; i < length; i++)
		{
			result = Q_DecodeUTF8(&state, static_cast<unsigned char>(out[i]));
			if (i + 1 < length)
			{
				ASSERT_EQ(result, 0u) << "U+" << Hex({ch});
			}
		}
		ASSERT_EQ(result, ch);
	}
}

TEST(CodecDecodeUTF16, JoinsSurrogatePairs)
{
	const DecodeCase cases[] = {
		{{0x41, 0x410, 0xFFFF}, {0x41, 0x410, 0xFFFF}},
		{{0xD83D, 0xDE00}, {0, 0x1F600}},
		{{0xD800, 0xDC00}, {0, 0x10000}},
		{{0xDBFF, 0xDFFF}, {0, 0x10FFFF}},
		// A unit that is no low surrogate breaks an open pair and is lost with it.
		{{0xD83D, 0x42, 0x43}, {0, 0, 0x43}},
		{{0xD83D, 0xD83D, 0xDE00}, {0, 0, 0}},
	};
	for (const DecodeCase &c : cases)
	{
		utfstate_t state = {};
		std::vector<unsigned> results;
		for (unsigned unit : c.input)
			results.push_back(Q_DecodeUTF16(&state, unit));
		EXPECT_EQ(Hex(results), Hex(c.results)) << "units " << Hex(c.input);
	}
}

TEST(CodecUTF8Length, CountsCompletedCodePoints)
{
	const struct
	{
		const char *text;
		unsigned expected;
	} cases[] = {
		{nullptr, 0},
		{"", 0},
		{"abc", 3},
		{"\xD0\x90\xD0\x91", 2},
		{"\xF0\x9F\x98\x80x", 2},
		{"\xC3\xC3", 0},
		{"\xC3", 0},
		{"\x80\x80"
		 "a",
			1},
		{"\xE2\x82\xAC\xE2\x82", 1},
	};
	for (const auto &c : cases)
		EXPECT_EQ(Q_UTF8Length(c.text), c.expected) << (c.text ? c.text : "(null)");
}

struct ConvertCase
{
	std::vector<unsigned short> src;
	unsigned srcsize;
	unsigned dstsize;
	std::string expected;
};

TEST(CodecUTF16ToUTF8, ConvertsWholeCharactersAndTerminates)
{
	// "A", CYRILLIC SMALL LETTER BE, EURO SIGN, GRINNING FACE.
	const std::vector<unsigned short> mixed = {0x41, 0x431, 0x20AC, 0xD83D, 0xDE00, 0};
	const std::string mixed_utf8 = "A\xD0\xB1\xE2\x82\xAC\xF0\x9F\x98\x80";
	const ConvertCase cases[] = {
		{mixed, 6, 64, mixed_utf8},
		{mixed, 100, 64, mixed_utf8},             // stops at the zero unit
		{mixed, 6, 11, mixed_utf8},               // exactly fits with the terminator
		{mixed, 6, 10, mixed_utf8.substr(0, 6)},  // no room for the whole face
		{mixed, 6, 6, mixed_utf8.substr(0, 3)},   // nor for the whole euro sign
		{mixed, 6, 2, "A"},
		{mixed, 6, 1, ""},
		{mixed, 2, 64, "A\xD0\xB1"},              // srcsize counts units
		{mixed, 4, 64, mixed_utf8.substr(0, 6)},  // half a pair is nothing
		{{0x41, 0xD83D, 0}, 3, 64, "A"},
		{{0xD83D, 0x42, 0x43, 0}, 4, 64, "C"},
		{{0xDE00, 0x41, 0}, 3, 64, ""},
	};
	for (const ConvertCase &c : cases)
	{
		char dst[80];
		memset(dst, '#', sizeof(dst));
		const unsigned written = Q_UTF16ToUTF8(dst, c.dstsize, c.src.data(), c.srcsize);
		EXPECT_EQ(written, c.expected.size()) << Hex({c.src.begin(), c.src.end()}) << " into " << c.dstsize;
		EXPECT_EQ(std::string(dst), c.expected) << Hex({c.src.begin(), c.src.end()}) << " into " << c.dstsize;
		EXPECT_EQ(dst[c.dstsize], '#') << "wrote past " << c.dstsize << " bytes";
	}
}

TEST(CodecUTF16ToUTF8, NullOrEmptyArgumentsWriteNothing)
{
	const unsigned short src[] = {0x41, 0};
	char dst[4] = {'x', 'y', 'z', '\0'};
	EXPECT_EQ(Q_UTF16ToUTF8(dst, 0, src, 2), 0u);
	EXPECT_EQ(Q_UTF16ToUTF8(dst, sizeof(dst), src, 0), 0u);
	EXPECT_EQ(Q_UTF16ToUTF8(dst, sizeof(dst), nullptr, 2), 0u);
	EXPECT_STREQ(dst, "xyz");
	EXPECT_EQ(Q_UTF16ToUTF8(nullptr, sizeof(dst), src, 2), 0u);
}

TEST(CodecCodePages, Windows1251)
{
	const struct
	{
		unsigned uc;
		unsigned expected;
	} cases[] = {
		{0x00, 0x00},
		{0x41, 0x41},
		{0x7F, 0x7F},
		{0x410, 0xC0},   // А
		{0x44F, 0xFF},   // я
		{0x20AC, 0x88},  // €
		{0x402, 0x80},
		{0x401, 0xA8},   // Ё
		{0x451, 0xB8},   // ё
		{0x2116, 0xB9},  // №
		{0x457, 0xBF},
		{0xA0, 0xA0},
		{0x98, '?'},
		{0xE9, '?'},
		{0x40D, '?'},
		{0x1F600, '?'},
	};
	for (const auto &c : cases)
		EXPECT_EQ(Q_UnicodeToCP1251(c.uc), c.expected) << "U+" << Hex({c.uc});
}

TEST(CodecCodePages, Windows1251HasNoUndefinedByte)
{
	// 0x98 is undefined in the code page; no code point may come out as it.
	for (unsigned uc = 0; uc < 0x30000; uc++)
		ASSERT_NE(Q_UnicodeToCP1251(uc), 0x98u) << "U+" << Hex({uc});
}

TEST(CodecCodePages, Latin)
{
	const struct
	{
		unsigned uc;
		unsigned expected;
	} cases[] = {
		{0x00, 0x00},
		{0x41, 0x41},
		{0x80, 0x80},
		{0xE9, 0xE9},
		{0xFE, 0xFE},
		{0xFF, '?'},
		{0x100, '?'},
		{0x20AC, '?'},
	};
	for (const auto &c : cases)
		EXPECT_EQ(Q_UnicodeToCP1252(c.uc), c.expected) << "U+" << Hex({c.uc});
}

}  // namespace
