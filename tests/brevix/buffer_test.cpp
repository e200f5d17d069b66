/*
 * Drives CUtlBuffer through its two modes: text buffers that write numbers as decimal text, indent
 * after line feeds, quote and escape strings and parse tokens, lines and Scanf fields; and binary
 * buffers that store numbers little- or big-endian. Other tests pin the error rules. A failed read
 * or write sets a flag that later calls of the same kind obey until SetExternalBuffer resets the
 * buffer. Seeks outside the data are refused, and an allocation the heap refuses or a size an int
 * cannot count leaves the buffer as it was. ScopedHeap from heap_seam counts allocations and can
 * make them fail for one test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "brevix/utlbuffer.h"
#include "tests/brevix/heap_seam.h"

namespace {
// Reads up to TellMaxPut, the furthest byte ever written, not TellPut; the NUL a text buffer keeps
// after its data lies past that point and is left out.
std::string Contents(const CUtlBuffer &buf)
{
	return std::string(static_cast<const char *>(buf.Base()), static_cast<size_t>(buf.TellMaxPut()));
}

// Numbers are written with no separator of their own, so the test puts a blank between them and
// GetInt reads across it.
TEST(UtlBufferText, WritesNumbersAsText)
{
	CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
	buf.PutInt(7);
	buf.PutChar(' ');
	buf.PutInt(-12);
	EXPECT_EQ(Contents(buf), "7 -12");
	// Always followed by a NUL that is not part of the data.
	EXPECT_EQ(static_cast<const char *>(buf.Base())[buf.TellPut()], '\0');
	EXPECT_EQ(buf.GetInt(), 7);
	EXPECT_EQ(buf.GetInt(), -12);
	EXPECT_TRUE(buf.IsValid());

	// 4000000000 is above INT_MAX and -9000000000 needs more than 32 bits, so both check the wider
	// paths rather than the int one.
	CUtlBuffer floats(0, 0, CUtlBuffer::TEXT_BUFFER);
	floats.PutFloat(1.0f);
	floats.PutChar(' ');
	floats.PutFloat(0.5f);
	floats.PutChar(' ');
	floats.PutUnsignedInt(4000000000u);
	floats.PutChar(' ');
	floats.PutInt64(-9000000000LL);
	EXPECT_EQ(Contents(floats), "1 0.5 4000000000 -9000000000");
	EXPECT_EQ(floats.GetFloat(), 1.0f);
	EXPECT_EQ(floats.GetFloat(), 0.5f);
	EXPECT_EQ(floats.GetUnsignedInt(), 4000000000u);
	EXPECT_EQ(floats.GetInt64(), -9000000000LL);
}

// Random bit patterns cover the whole float and double ranges; the check is memcmp, so every bit
// must come back, including the sign of -0.0, which == would not tell from 0.0.
TEST(UtlBufferText, FloatsReadBackBitExact)
{
	std::mt19937 rng(1234);
	CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
	std::vector<float> floats;
	std::vector<double> doubles;
	for (int i = 0; i < 500; ++i)
	{
		uint32_t bits = rng();
		float f;
		memcpy(&f, &bits, sizeof(f));
		if (!std::isfinite(f))
			continue;
		floats.push_back(f);
		buf.PutFloat(f);
		buf.PutChar(' ');
	}
	// The smallest normal float, the smallest denormal and negative zero, written with '\n' after
	// each so a line feed also works as a separator.
	floats.push_back(1.17549435e-38f);
	floats.push_back(1.4e-45f);
	floats.push_back(-0.0f);
	// Starting at size() - 3 writes just the three values pushed above; the random ones were
	// written in the first loop.
	for (size_t i = floats.size() - 3; i < floats.size(); ++i)
	{
		buf.PutFloat(floats[i]);
		buf.PutChar('\n');
	}
	for (int i = 0; i < 200; ++i)
	{
		// Two 32-bit draws make one 64-bit pattern.
		const uint64_t bits = (static_cast<uint64_t>(rng()) << 32) | rng();
		double d;
		memcpy(&d, &bits, sizeof(d));
		if (!std::isfinite(d))
			continue;
		doubles.push_back(d);
		buf.PutDouble(d);
		buf.PutChar(' ');
	}

	// Values come back in the order written, floats then doubles; if any Get consumed more or less
	// text than its Put wrote, every later value would misalign.
	for (const float f : floats)
	{
		const float back = buf.GetFloat();
		EXPECT_EQ(memcmp(&f, &back, sizeof(f)), 0) << f << " came back as " << back;
	}
	for (const double d : doubles)
	{
		const double back = buf.GetDouble();
		EXPECT_EQ(memcmp(&d, &back, sizeof(d)), 0) << d << " came back as " << back;
	}
	EXPECT_TRUE(buf.IsValid());
}

// Two PushTab calls mean two tabs after every line feed, whichever Put wrote it. The first line
// gets none, and a text ending in '\n' gets its tabs only when more is written: "a\nb\n" then 'c'
// gives "\t\tc".
TEST(UtlBufferText, IndentsAfterLineFeeds)
{
	CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
	buf.PushTab();
	buf.PushTab();
	buf.PutString("a\nb\n");
	buf.PutChar('c');
	buf.PutChar('\n');
	buf.PutInt(5);
	EXPECT_EQ(Contents(buf), "a\n\t\tb\n\t\tc\n\t\t5");

	// With AUTO_TABS_DISABLED, PushTab changes nothing in the output.
	CUtlBuffer noTabs(0, 0, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::AUTO_TABS_DISABLED);
	noTabs.PushTab();
	noTabs.PutString("a\nb");
	EXPECT_EQ(Contents(noTabs), "a\nb");
}

TEST(UtlBufferText, DelimitedStringsRoundTripEveryEscape)
{
	const char text[] = "plain \n\t\v\b\r\f\a\\?'\" end";
	CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
	buf.PutDelimitedString(GetCStringCharConversion(), text);
	// Each control character, the backslash, '?' and both quotes become a two-character escape,
	// and the whole is wrapped in double quotes.
	EXPECT_EQ(Contents(buf), "\"plain \\n\\t\\v\\b\\r\\f\\a\\\\\\?\\'\\\" end\"");
	// The answer is the decoded length plus its NUL, sizeof(text), not the length the escaped form
	// takes in the buffer.
	EXPECT_EQ(buf.PeekDelimitedStringLength(GetCStringCharConversion()), static_cast<int>(sizeof(text)));
	char out[64];
	buf.GetDelimitedString(GetCStringCharConversion(), out, sizeof(out));
	EXPECT_STREQ(out, text);
	// Reading also consumes the closing quote, leaving get at the end of the data.
	EXPECT_EQ(buf.TellGet(), buf.TellMaxPut());

	CUtlBuffer quote(0, 0, CUtlBuffer::TEXT_BUFFER);
	quote.PutDelimitedString(GetCStringCharConversion(), "a\n\"");
	EXPECT_EQ(Contents(quote), "\"a\\n\\\"\"");

	// A backslash that starts no escape stands for itself.
	CUtlBuffer unknown("  \"a\\qb\"", 8, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
	unknown.GetDelimitedString(GetCStringCharConversion(), out, sizeof(out));
	EXPECT_STREQ(out, "a\\qb");

	// Cut to the size given; the rest is still consumed.
	CUtlBuffer cut(0, 0, CUtlBuffer::TEXT_BUFFER);
	cut.PutDelimitedString(GetCStringCharConversion(), "abcdef");
	cut.PutInt(9);
	char small[4];
	// small has 4 bytes, three characters and the NUL, so "abcdef" yields "abc"; the GetInt after
	// it shows get was moved past the closing quote.
	cut.GetDelimitedString(GetCStringCharConversion(), small, sizeof(small));
	EXPECT_STREQ(small, "abc");
	EXPECT_EQ(cut.GetInt(), 9);
}

TEST(UtlBufferText, NoEscapeQuotesRoundTrip)
{
	CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
	// This conversion writes the backslash and 0x7F as they stand, adding only the quotes, and
	// reads them back unchanged.
	buf.PutDelimitedString(GetNoEscCharConversion(), "a\\b\x7F");
	EXPECT_EQ(Contents(buf), "\"a\\b\x7F\"");
	char out[16];
	buf.GetDelimitedString(GetNoEscCharConversion(), out, sizeof(out));
	EXPECT_STREQ(out, "a\\b\x7F");
}

TEST(UtlBufferText, ReadsTokensAndLines)
{
	const char text[] = "  alpha   beta\r\n  second line\r\nlast";
	CUtlBuffer buf(text, sizeof(text) - 1, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
	// Leading blanks are skipped and "alpha" is counted with its NUL: 6.
	EXPECT_EQ(buf.PeekStringLength(), 6);
	char word[4];
	// GetString into 4 bytes keeps "alp", returns false and skips the rest of the token.
	EXPECT_FALSE(buf.GetString(word, sizeof(word)));  // cut, the rest skipped
	EXPECT_STREQ(word, "alp");
	char line[64];
	// GetLine skips the leading blanks and drops the "\r\n" at the line's end.
	buf.GetLine(line, sizeof(line));
	EXPECT_STREQ(line, "beta");
	buf.GetLine(line, sizeof(line));
	EXPECT_STREQ(line, "second line");
	// Size 3 keeps "la"; the rest of the line is still consumed, since the GetString below finds
	// nothing left.
	buf.GetLine(line, 3);
	EXPECT_STREQ(line, "la");
	EXPECT_TRUE(buf.IsValid());
	// Reading past the end returns false and sets the read error that IsValid reports.
	EXPECT_FALSE(buf.GetString(line, sizeof(line)));
	EXPECT_FALSE(buf.IsValid());
}

TEST(UtlBufferText, ZeroSizedOutputsGetNothing)
{
	// A size of 0 writes nothing, not even a NUL, and consumes nothing, so get stays at 0.
	const char text[] = "<a> token </a>";
	CUtlBuffer buf(text, sizeof(text) - 1, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
	char out[4] = {'x', 'y', 'z', 'w'};
	EXPECT_FALSE(buf.GetString(out, 0));
	buf.GetLine(out, 0);
	EXPECT_FALSE(buf.ParseToken("<a>", "</a>", out, 0));
	EXPECT_EQ(memcmp(out, "xyzw", 4), 0);
	EXPECT_EQ(buf.TellGet(), 0);
}

TEST(UtlBufferText, ParsesDelimitedTokens)
{
	const char text[] = "  <NAME>  some value  </name> rest";
	CUtlBuffer buf(text, sizeof(text) - 1, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
	char out[32];
	// A failed ParseToken rewinds get, whether the starting or the ending delimiter fails to
	// match.
	EXPECT_FALSE(buf.ParseToken("<x>", "</name>", out, sizeof(out)));
	EXPECT_EQ(buf.TellGet(), 0);
	EXPECT_FALSE(buf.ParseToken("<name>", "</none>", out, sizeof(out)));
	EXPECT_EQ(buf.TellGet(), 0);
	// A blank in the starting delimiter matches the run of blanks after it.
	EXPECT_TRUE(buf.ParseToken("<name> ", "</name>", out, sizeof(out)));
	EXPECT_STREQ(out, "some value");
	EXPECT_TRUE(buf.GetToken("REST"));
	EXPECT_EQ(buf.TellGet(), buf.TellMaxPut());
	// GetToken at the end fails without a read error: IsValid stays true.
	EXPECT_FALSE(buf.GetToken("x"));
	EXPECT_TRUE(buf.IsValid());
}

TEST(UtlBufferText, ScansFields)
{
	const char text[] = "12 34 ff 2.5 z word longword";
	CUtlBuffer buf(text, sizeof(text) - 1, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
	int i = 0;
	unsigned u = 0, x = 0;
	float f = 0;
	char c = 0;
	char word[8];
	// Scanf returns the number of fields filled; %7s fits word's 8 bytes with room for the NUL.
	EXPECT_EQ(buf.Scanf("%d %u %x %f %c %7s", &i, &u, &x, &f, &c, word), 6);
	EXPECT_EQ(i, 12);
	EXPECT_EQ(u, 34u);
	EXPECT_EQ(x, 0xFFu);
	EXPECT_EQ(f, 2.5f);
	EXPECT_EQ(c, 'z');
	EXPECT_STREQ(word, "word");
	// A string field without a width would have no bound: refused.
	EXPECT_EQ(buf.Scanf("%s", word), 0);
	// A width of 3 fills "lon" and its NUL.
	EXPECT_EQ(buf.Scanf("%3s", word), 1);
	EXPECT_STREQ(word, "lon");
	EXPECT_TRUE(buf.IsValid());
	EXPECT_EQ(buf.Scanf("%d", &i), 0);  // at the end
	EXPECT_FALSE(buf.IsValid());

	const char mismatch[] = "a=5;b=x";
	CUtlBuffer m(mismatch, sizeof(mismatch) - 1, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
	int a = 0, b = 0;
	// "b=x" fails the second %d, so one field is filled; a mismatch, unlike running out of data,
	// leaves the buffer valid.
	EXPECT_EQ(m.Scanf("a=%d;b=%d", &a, &b), 1);
	EXPECT_EQ(a, 5);
	EXPECT_TRUE(m.IsValid());
}

TEST(UtlBufferText, EatsCppComments)
{
	const char text[] = "// note\n42 / 3";
	CUtlBuffer buf(text, sizeof(text) - 1, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::READ_ONLY);
	// "// note" is consumed through its line feed; after 42, the lone '/' of " / 3" starts no
	// comment, so the second call returns false.
	EXPECT_TRUE(buf.EatCPPComment());
	EXPECT_EQ(buf.GetInt(), 42);
	EXPECT_FALSE(buf.EatCPPComment());
}

TEST(UtlBufferText, ConvertsLineEndingsBothWays)
{
	const char crlf[] = "a\r\nbc\r\nd";
	CUtlBuffer in(0, 0, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::CONTAINS_CRLF);
	in.Put(crlf, sizeof(crlf) - 1);
	// Index 5 is the second '\r'; after conversion the one '\r' before it is gone, so get maps to
	// 4 and put from 8 to 6.
	in.SeekGet(CUtlBuffer::SEEK_HEAD, 5);  // the second '\r' ... after "a\r\nbc"
	CUtlBuffer lf(0, 0, CUtlBuffer::TEXT_BUFFER);
	ASSERT_TRUE(in.ConvertCRLF(lf));
	EXPECT_EQ(Contents(lf), "a\nbc\nd");
	EXPECT_EQ(lf.TellGet(), 4);
	EXPECT_EQ(lf.TellPut(), 6);

	CUtlBuffer back(0, 0, CUtlBuffer::TEXT_BUFFER | CUtlBuffer::CONTAINS_CRLF);
	ASSERT_TRUE(lf.ConvertCRLF(back));
	// Converting back restores each "\r\n", moving get from 4 to 5 and put to 8.
	EXPECT_EQ(Contents(back), crlf);
	EXPECT_EQ(back.TellGet(), 5);
	EXPECT_EQ(back.TellPut(), 8);

	CUtlBuffer same(0, 0, CUtlBuffer::TEXT_BUFFER);
	// The target has the same line-ending flag as the source, so there is nothing to convert and
	// the call fails.
	EXPECT_FALSE(lf.ConvertCRLF(same));
}

TEST(UtlBufferBinary, BigEndianBuffersSwapBytesAndEveryOtherIsLittleEndian)
{
	CUtlBuffer big(0, 0, CUtlBuffer::BIG_ENDIAN_BUFFER);
	big.PutInt(1);
	big.PutShort(0x0203);
	big.PutFloat(1.0f);
	// 1 as 00 00 00 01, 0x0203 as 02 03, 1.0f as 3F 80 00 00: ten bytes, most significant first.
	const unsigned char expected[] = {0, 0, 0, 1, 2, 3, 0x3F, 0x80, 0, 0};
	ASSERT_EQ(big.TellPut(), 10);
	EXPECT_EQ(memcmp(big.Base(), expected, sizeof(expected)), 0);
	EXPECT_EQ(big.GetInt(), 1);
	EXPECT_EQ(big.GetShort(), 0x0203);
	EXPECT_EQ(big.GetFloat(), 1.0f);

	CUtlBuffer little;
	little.PutInt(1);
	EXPECT_EQ(memcmp(little.Base(), "\1\0\0\0", 4), 0);
	// With both endian flags set the buffer writes little-endian.
	CUtlBuffer both(0, 0, CUtlBuffer::BIG_ENDIAN_BUFFER | CUtlBuffer::LITTLE_ENDIAN_BUFFER);
	both.PutInt(1);
	EXPECT_EQ(memcmp(both.Base(), "\1\0\0\0", 4), 0);
}

TEST(UtlBuffer, EveryNumberTypeRoundTripsInEveryMode)
{
	// In text mode the blanks delimit the numbers; in the binary modes each PutChar adds one byte
	// that GetChar discards.
	for (const int flags : {0, int(CUtlBuffer::BIG_ENDIAN_BUFFER), int(CUtlBuffer::TEXT_BUFFER)})
	{
		CUtlBuffer buf(0, 0, flags);
		for (int round = 0; round < 2; ++round)  // the second round after the memory has grown
		{
			buf.PutUint8(200);
			buf.PutChar(' ');
			buf.PutShort(-12345);
			buf.PutChar(' ');
			buf.PutUnsignedShort(54321);
			buf.PutChar(' ');
			buf.PutInt(-2000000000);
			buf.PutChar(' ');
			buf.PutUnsignedInt(4000000000u);
			buf.PutChar(' ');
			buf.PutInt64(-9000000000000000000LL);
			buf.PutChar(' ');
			buf.PutUnsignedInt64(18000000000000000000ULL);
			buf.PutChar(' ');
			buf.PutFloat(-3.25f);
			buf.PutChar(' ');
			buf.PutDouble(1e300);
			buf.PutChar(' ');
		}
		for (int round = 0; round < 2; ++round)
		{
			EXPECT_EQ(buf.GetUint8(), 200) << flags;
			buf.GetChar();
			EXPECT_EQ(buf.GetShort(), -12345) << flags;
			buf.GetChar();
			EXPECT_EQ(buf.GetUnsignedShort(), 54321) << flags;
			buf.GetChar();
			EXPECT_EQ(buf.GetInt(), -2000000000) << flags;
			buf.GetChar();
			EXPECT_EQ(buf.GetUnsignedInt(), 4000000000u) << flags;
			buf.GetChar();
			EXPECT_EQ(buf.GetInt64(), -9000000000000000000LL) << flags;
			buf.GetChar();
			EXPECT_EQ(buf.GetUnsignedInt64(), 18000000000000000000ULL) << flags;
			buf.GetChar();
			EXPECT_EQ(buf.GetFloat(), -3.25f) << flags;
			buf.GetChar();
			EXPECT_EQ(buf.GetDouble(), 1e300) << flags;
			buf.GetChar();
		}
		EXPECT_TRUE(buf.IsValid()) << flags;
		// Reading past the data returns 0 and sets the read error.
		EXPECT_EQ(buf.GetInt16(), 0) << flags;
		EXPECT_FALSE(buf.IsValid()) << flags;
	}
}

TEST(UtlBufferBinary, StringsCarryTheirNul)
{
	CUtlBuffer buf;
	buf.PutString("ab");
	buf.PutString(nullptr);
	buf.PutString("cd");
	// Each string carries its NUL and nullptr writes an empty one: 3 + 1 + 3 = 7 bytes.
	EXPECT_EQ(buf.TellPut(), 7);
	EXPECT_EQ(buf.PeekStringLength(), 3);
	// GetStringFast returns the string in place and moves get past its NUL.
	EXPECT_STREQ(buf.GetStringFast(), "ab");
	char out[8];
	EXPECT_TRUE(buf.GetString(out, sizeof(out)));
	EXPECT_STREQ(out, "");
	EXPECT_TRUE(buf.GetString(out, sizeof(out)));
	EXPECT_STREQ(out, "cd");
	EXPECT_TRUE(buf.IsValid());

	CUtlBuffer unterminated("xyz", 3, CUtlBuffer::READ_ONLY);
	// With no NUL before the end, the read gives "" and sets the error.
	EXPECT_STREQ(unterminated.GetStringFast(), "");
	EXPECT_FALSE(unterminated.IsValid());
}

TEST(UtlBuffer, ReadErrorsAreStickyUntilAReset)
{
	CUtlBuffer buf;
	buf.PutInt(5);
	EXPECT_EQ(buf.GetInt(), 5);
	EXPECT_EQ(buf.GetInt(), 0);  // past the end
	EXPECT_EQ(buf.GetError(), CUtlBuffer::GET_OVERFLOW);
	buf.PutInt(6);
	EXPECT_EQ(buf.GetInt(), 0);  // still failing, though the data is there
	EXPECT_EQ(buf.GetChar(), 0);
	buf.PutInt(7);  // writing is unaffected
	// The three ints take 12 bytes; the write error flag stays clear.
	EXPECT_EQ(buf.TellPut(), 12);

	unsigned char mem[16] = {};
	// SetExternalBuffer clears the read error and starts over on the new block.
	buf.SetExternalBuffer(mem, sizeof(mem), 0);
	EXPECT_TRUE(buf.IsValid());
	buf.PutInt(8);
	EXPECT_EQ(buf.GetInt(), 8);
}

TEST(UtlBuffer, WriteErrorsAreStickyUntilAReset)
{
	unsigned char mem[6] = {0, 0, 0, 0, 0xAA, 0xAA};
	CUtlBuffer buf;
	buf.SetExternalBuffer(mem, 4, 0);
	buf.PutInt(1);
	buf.PutChar('x');  // no room left in a block that cannot grow
	EXPECT_EQ(buf.GetError(), CUtlBuffer::PUT_OVERFLOW);
	// The refused char is not written past the 4-byte block.
	EXPECT_EQ(mem[4], 0xAA);
	buf.SeekPut(CUtlBuffer::SEEK_HEAD, 0);
	buf.PutChar('y');  // would fit, but the error stands
	// The earlier PutInt(1) wrote byte 1 first; the later 'y' was refused.
	EXPECT_EQ(mem[0], 1);
	buf.SetExternalBuffer(mem, 4, 0);
	buf.PutChar('y');
	EXPECT_EQ(mem[0], 'y');
}

TEST(UtlBuffer, InitialPutStaysInsideTheBlock)
{
	unsigned char mem[8] = {};
	struct PutCase
	{
		int initialPut, expected;
	};
	// The initial put is held to 0 through the block's size: -5 gives 0, 100 gives 8, and
	// TellMaxPut follows it.
	for (const PutCase c : {PutCase{-5, 0}, {3, 3}, {8, 8}, {100, 8}})
	{
		CUtlBuffer buf;
		buf.SetExternalBuffer(mem, sizeof(mem), c.initialPut);
		EXPECT_EQ(buf.TellPut(), c.expected) << c.initialPut;
		EXPECT_EQ(buf.TellMaxPut(), c.expected) << c.initialPut;
	}
}

TEST(UtlBuffer, ATextBufferNeverWritesItsNulPastAFixedBlock)
{
	char mem[5] = {'x', 'x', 'x', 'x', '#'};
	CUtlBuffer buf;
	buf.SetExternalBuffer(mem, 4, 0, CUtlBuffer::TEXT_BUFFER);
	buf.PutString("abcd");
	EXPECT_TRUE(buf.IsValid());  // the data fits; only the NUL has no room
	EXPECT_EQ(std::string(mem, 5), "abcd#");
	EXPECT_EQ(buf.TellMaxPut(), 4);
	char out[8];
	// The end of the data ends the string where no NUL could be written.
	EXPECT_TRUE(buf.GetString(out, sizeof(out)));
	EXPECT_STREQ(out, "abcd");
}

TEST(UtlBuffer, SeeksOnlyWithinRange)
{
	CUtlBuffer buf;
	buf.PutInt(1);
	buf.PutInt(2);

	buf.SeekGet(CUtlBuffer::SEEK_HEAD, 4);
	EXPECT_EQ(buf.TellGet(), 4);
	buf.SeekGet(CUtlBuffer::SEEK_TAIL, 0);
	EXPECT_EQ(buf.TellGet(), 8);
	struct GetCase
	{
		CUtlBuffer::SeekType_t type;
		int offset;
	};
	// Each case lands outside 0 through 8; INT_MAX from 4 would overflow an int and is refused as
	// well. A refused seek leaves get at 4.
	for (const GetCase c : {GetCase{CUtlBuffer::SEEK_HEAD, 9}, {CUtlBuffer::SEEK_HEAD, -1},
			 {CUtlBuffer::SEEK_CURRENT, 5}, {CUtlBuffer::SEEK_CURRENT, -5}, {CUtlBuffer::SEEK_TAIL, 9}, {CUtlBuffer::SEEK_TAIL, -1},
			 {CUtlBuffer::SEEK_CURRENT, INT_MAX}})
	{
		CUtlBuffer b;
		b.PutInt(1);
		b.PutInt(2);
		b.SeekGet(CUtlBuffer::SEEK_HEAD, 4);
		b.SeekGet(c.type, c.offset);
		EXPECT_EQ(b.TellGet(), 4) << c.type << " " << c.offset;
		EXPECT_EQ(b.GetError(), CUtlBuffer::GET_OVERFLOW) << c.type << " " << c.offset;
	}

	buf.SeekPut(CUtlBuffer::SEEK_HEAD, -1);
	EXPECT_EQ(buf.TellPut(), 8);
	EXPECT_EQ(buf.GetError(), CUtlBuffer::PUT_OVERFLOW);

	unsigned char mem[8] = {};
	CUtlBuffer fixed;
	fixed.SetExternalBuffer(mem, sizeof(mem), 2);
	// A put seek may reach the block's end, 8, but not 9 in a block that cannot grow.
	fixed.SeekPut(CUtlBuffer::SEEK_HEAD, 8);
	EXPECT_EQ(fixed.TellPut(), 8);
	EXPECT_TRUE(fixed.IsValid());
	fixed.SeekPut(CUtlBuffer::SEEK_HEAD, 9);
	EXPECT_EQ(fixed.TellPut(), 8);
	EXPECT_EQ(fixed.GetError(), CUtlBuffer::PUT_OVERFLOW);

	// A growable buffer follows a seek past its block with memory.
	CUtlBuffer grows;
	grows.SeekPut(CUtlBuffer::SEEK_HEAD, 100);
	EXPECT_EQ(grows.TellPut(), 100);
	EXPECT_GE(grows.Size(), 100);
	EXPECT_TRUE(grows.IsValid());
}

TEST(UtlBuffer, RefusedAllocationIsAPutOverflow)
{
	ScopedHeap heap;
	CUtlBuffer buf;
	buf.PutInt(0x11223344);
	const void *pOld = buf.Base();
	const int nSize = buf.Size();
	heap.Refuse(true);
	for (int i = 0; i < 100; ++i)
		buf.PutInt(i);
	EXPECT_EQ(buf.GetError() & CUtlBuffer::PUT_OVERFLOW, CUtlBuffer::PUT_OVERFLOW);
	EXPECT_EQ(buf.Base(), pOld);
	EXPECT_EQ(buf.Size(), nSize);
	// Puts filled the block up to its end before growth was needed; earlier data is intact.
	EXPECT_EQ(buf.TellPut(), nSize);
	EXPECT_EQ(buf.GetInt(), 0x11223344);
}

TEST(UtlBuffer, AWriteBeyondWhatAnIntCanCountIsAPutOverflow)
{
	ScopedHeap heap;
	CUtlBuffer buf;
	buf.PutInt(1);
	const int nAllocations = heap.Allocations();
	const char byte = 0;
	// 4 + INT_MAX exceeds an int, so the write is refused before any allocation and put stays at
	// 4.
	buf.Put(&byte, INT_MAX);  // put + size wraps an int
	EXPECT_EQ(buf.GetError(), CUtlBuffer::PUT_OVERFLOW);
	EXPECT_EQ(buf.TellPut(), 4);
	EXPECT_EQ(heap.Allocations(), nAllocations);
	EXPECT_EQ(buf.GetInt(), 1);
}

TEST(UtlBuffer, ExternalGrowableMemoryBecomesOwned)
{
	unsigned char mem[4] = {};
	CUtlBuffer buf;
	buf.SetExternalBuffer(mem, sizeof(mem), 0, CUtlBuffer::EXTERNAL_GROWABLE);
	buf.PutInt(1);
	EXPECT_TRUE(buf.IsExternallyAllocated());
	// The second int needs more than the 4 bytes, so the buffer moves to its own memory, bringing
	// the first int along; mem keeps what was written there.
	buf.PutInt(2);
	EXPECT_FALSE(buf.IsExternallyAllocated());
	EXPECT_EQ(buf.GetInt(), 1);
	EXPECT_EQ(buf.GetInt(), 2);
	EXPECT_EQ(mem[0], 1);
}

TEST(UtlBuffer, ReadOnlyBuffersRefuseWrites)
{
	const char data[] = "abc";
	CUtlBuffer buf;
	buf.SetReadOnlyBuffer(data, 3);
	EXPECT_EQ(buf.TellMaxPut(), 3);
	buf.PutChar('x');
	EXPECT_STREQ(data, "abc");
	EXPECT_EQ(buf.GetChar(), 'a');
	char rest[3];
	// Asked for 10 bytes, GetUpTo returns the 2 that remain.
	EXPECT_EQ(buf.GetUpTo(rest, 10), 2);
	EXPECT_EQ(memcmp(rest, "bc", 2), 0);
}

TEST(UtlBuffer, HandsItsMemoryOver)
{
	CUtlBuffer buf;
	buf.PutInt(3);
	CUtlMemory<unsigned char> mem;
	int put = 0;
	// The block and the put position go to mem; the buffer is left empty.
	buf.ReleaseToMemory(mem, &put);
	EXPECT_EQ(put, 4);
	EXPECT_EQ(buf.TellPut(), 0);
	EXPECT_EQ(mem[0], 3);

	CUtlBuffer other;
	other.TakeOwnershipOfMemory(mem);
	EXPECT_EQ(mem.Base(), nullptr);
	// Taking mem empties it and counts the whole block as data.
	EXPECT_EQ(other.TellMaxPut(), other.Size());
	EXPECT_EQ(other.GetInt(), 3);

	// DetachAndClear gives the block to the caller, who frees it with UtlMemory_Free.
	void *pBlock = other.DetachAndClear();
	EXPECT_NE(pBlock, nullptr);
	EXPECT_EQ(other.Base(), nullptr);
	UtlMemory_Free(pBlock);

	other.PutInt(4);  // still usable
	EXPECT_EQ(other.GetInt(), 4);
}

TEST(UtlBuffer, PrintfIsCutAtItsScratchSize)
{
	CUtlBuffer buf(0, 0, CUtlBuffer::TEXT_BUFFER);
	const std::string longText(3000, 'z');
	buf.Printf("%s", longText.c_str());
	// Output longer than the scratch is cut: 3000 characters become 2047.
	EXPECT_EQ(buf.TellPut(), 2047);
}
}  // namespace
