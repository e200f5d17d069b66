// UTF-8 decoding, sanitising, widths, the growable string, the scrollback ring,
// the console log and the build number.
#include <gtest/gtest.h>
#include <string>

#include "utils/qrcon-tui/build_number.h"
#include "utils/qrcon-tui/log_buf.h"
#include "utils/qrcon-tui/scrollback.h"
#include "utils/qrcon-tui/text.h"

// Fills the output with 0xAA bytes so a missing terminator would show, then checks that the
// returned length leaves room for the '\0' that Text_Sanitize puts at out[n]; the string returned
// leaves that '\0' out.
static std::string Sanitize(const std::string &in, size_t size = 4096)
{
	std::string out(size, '\xAA');
	const size_t n = Text_Sanitize(&out[0], size, in.data(), in.size());
	EXPECT_LT(n, size);
	EXPECT_EQ('\0', out[n]);
	return out.substr(0, n);
}

// All invalid input decodes to U+FFFD, but the bytes consumed differ. A bad continuation after a
// two-byte lead uses only the lead, so "(" is decoded on the next call. Overlong, surrogate and
// above-range forms use the whole sequence. A cut-short sequence uses what was there.
TEST(QrconTextDecode, SequencesAndTheirLengths)
{
	struct Case {
		std::string bytes;
		uint32_t code_point;
		size_t used;
	} cases[] = {
		{"A", 'A', 1},
		{"\xc3\xa9", 0xE9, 2},
		{"\xe2\x86\xb5", 0x21B5, 3},
		{"\xf0\x9f\x98\x80", 0x1F600, 4},
		{"\xc3(", 0xFFFD, 1},            // invalid continuation decoded afresh
		{"\xe0\x80\x80", 0xFFFD, 3},     // overlong
		{"\xed\xa0\x80", 0xFFFD, 3},     // surrogate
		{"\xf4\x90\x80\x80", 0xFFFD, 4}, // above U+10FFFF
		{"\xc0\xaf", 0xFFFD, 1},         // never a lead byte
		{"\x80", 0xFFFD, 1},
		{"\xe2\x86", 0xFFFD, 2}, // cut short
		{"\xf0\x9f\x98(", 0xFFFD, 3},
	};
	for (const Case &c : cases) {
		// Starting at 0 means a decoder that never writes the code point fails the second check.
		uint32_t cp = 0;
		EXPECT_EQ(c.used, Q_DecodeUTF8Char(c.bytes.data(), c.bytes.size(), &cp)) << c.bytes;
		EXPECT_EQ(c.code_point, cp) << c.bytes;
	}
}

// Tabs pad to the next multiple of 8 columns: "a" plus 7 spaces, "abcdef" plus 2. CR, LF, ESC,
// BEL, NUL, DEL and the C1 character U+009B are dropped, and only those bytes go. The printable
// rest of an escape sequence is kept.
TEST(QrconTextSanitize, ControlsGoPrintableRestStays)
{
	const struct {
		std::string in, out;
	} cases[] = {
		{"a\tb", "a       b"},
		{"abcdef\tg", "abcdef  g"},
		{"\xc3(", "\xef\xbf\xbd("},
		{"\xe0\x80\x80", "\xef\xbf\xbd"},
		{"\xed\xa0\x80", "\xef\xbf\xbd"},
		{"line\r\n", "line"},
		{"\x1b[31mred\x1b[0m", "[31mred[0m"},
		{"\x1b]0;title\x07rest", "]0;titlerest"},
		{"c1\xc2\x9b"
		 "2J del\x7f nul",
			"c12J del nul"},
		{std::string("a\0b", 3), "ab"},
		{"\xe2\x80\xa8ok", "\xe2\x80\xa8ok"}, // printable by the rule, one column
	};
	for (const auto &c : cases)
		EXPECT_EQ(c.out, Sanitize(c.in)) << c.in;
}

// At size 64 the output holds 63 bytes and the terminator. The 62 x's fit, but the character is
// not split, so output stops before it.
TEST(QrconTextSanitize, StopsBeforeWhatDoesNotFit)
{
	// 62 ASCII bytes and a 3-byte character that would end at byte 64 (no room for the terminator).
	const std::string in = std::string(62, 'x') + "\xe2\x86\xb5" + "tail";
	EXPECT_EQ(std::string(62, 'x'), Sanitize(in, 64));
	// With 66 bytes the character ends at byte 65 and the terminator still fits, but no byte of
	// "tail" does.
	EXPECT_EQ(std::string(62, 'x') + "\xe2\x86\xb5", Sanitize(in, 66));
	// A tab expansion that does not fit stops the output too.
	EXPECT_EQ("abc", Sanitize("abc\tdef", 8));
}

// Four printable characters give four columns, and \x01 takes none. FitWidth returns the byte
// length of the longest prefix within the width: 1 column is "a" (1 byte), and 2 columns add the
// two-byte é (3 bytes). 4 columns cover every byte, including the zero-width control.
TEST(QrconTextWidth, OneColumnPerPrintableCharacter)
{
	const std::string s = "a\xc3\xa9\xe2\x86\xb5\x01z";
	EXPECT_EQ(4u, Text_Width(s.data(), s.size()));
	EXPECT_EQ(1u, Text_FitWidth(s.data(), s.size(), 1));
	EXPECT_EQ(3u, Text_FitWidth(s.data(), s.size(), 2));
	EXPECT_EQ(s.size(), Text_FitWidth(s.data(), s.size(), 4));
	EXPECT_EQ(0u, Text_FitWidth(s.data(), s.size(), 0));
}

// A zero-initialised strbuf_t can be appended to at once. The first append gives a capacity of
// 256. When 302 bytes plus the terminator no longer fit, the capacity doubles to 512.
// Buf_AppendChar writes the code point as UTF-8.
TEST(QrconStrBuf, GrowsByDoublingAndStaysTerminated)
{
	strbuf_t b = {};
	Buf_AppendStr(&b, "ab");
	EXPECT_EQ(256u, b.cap);
	Buf_Repeat(&b, '-', 300);
	EXPECT_EQ(512u, b.cap);
	Buf_AppendChar(&b, 0x21B5);
	Buf_Printf(&b, "<%d>", 42);
	EXPECT_EQ(std::string("ab") + std::string(300, '-') + "\xe2\x86\xb5<42>", std::string(b.data));
	Buf_Reset(&b);
	EXPECT_EQ(0u, b.len);
	EXPECT_STREQ("", b.data);
	// A 3000-character Printf result leaves len at 1023, so formatted appends are cut short rather
	// than growing the buffer to fit.
	Buf_Printf(&b, "%s", std::string(3000, 'y').c_str());
	EXPECT_EQ(1023u, b.len);
	Buf_Free(&b);
}

// With capacity 100, the 101st push reuses the slot of line "1". SB_Push must already have freed
// that text and set it to NULL, so the caller can store new text. Index 0 is then the oldest line
// left ("2") and index 99 the newest.
TEST(QrconScrollback, FullRingReusesTheOldestLine)
{
	scrollback_t sb;
	ASSERT_TRUE(SB_Init(&sb, 100));
	for (int i = 1; i <= 101; i++) {
		sb_line_t *line = SB_Push(&sb);
		EXPECT_EQ(nullptr, line->text) << "the reused entry's text must have been freed";
		line->text = strdup(std::to_string(i).c_str());
	}
	ASSERT_EQ(100u, sb.count);
	EXPECT_STREQ("2", SB_Line(&sb, 0)->text);
	EXPECT_STREQ("101", SB_Line(&sb, 99)->text);
	SB_Clear(&sb);
	EXPECT_EQ(0u, sb.count);
	SB_Free(&sb);
}

// Eviction cuts at the overflow and then goes on through the next line end. Here 12 bytes overflow
// by 3, so "abc\n" (4 bytes) goes. len stays equal to total_appended minus total_evicted after
// each append.
TEST(QrconLogBuf, EvictsWholeLinesAndCounts)
{
	log_buf_t lb;
	ASSERT_TRUE(LogBuf_Init(&lb, 10));
	LogBuf_AppendStr(&lb, "abc\ndefg\n");
	LogBuf_AppendStr(&lb, "xyz");
	EXPECT_EQ("defg\nxyz", std::string(lb.data, lb.len));
	EXPECT_EQ(12u, lb.total_appended);
	EXPECT_EQ(4u, lb.total_evicted);

	// No line end after the cut: exactly the overflow goes.
	LogBuf_AppendStr(&lb, "123");
	// "defg\nxyz123" overflows by 2. The cut runs on to the end of "defg\n", so 5 bytes go.
	EXPECT_EQ("xyz123", std::string(lb.data, lb.len));
	EXPECT_EQ(lb.total_appended - lb.total_evicted, lb.len);

	// 22 bytes with no line end after the cut drop exactly 13, which leaves 9. A buffer made with
	// size 10 holds at most 9 bytes of text.
	LogBuf_AppendStr(&lb, "ABCDEFGHIJKLMNOP");
	EXPECT_EQ("HIJKLMNOP", std::string(lb.data, lb.len));
	EXPECT_EQ(lb.total_appended - lb.total_evicted, lb.len);
	// An empty append changes neither the text nor the counters.
	LogBuf_Append(&lb, "", 0);
	EXPECT_EQ(9u, lb.len);
	LogBuf_Free(&lb);

	// A buffer that was never initialised ignores appends and does not even count them.
	log_buf_t never = {};
	LogBuf_AppendStr(&never, "ignored");
	EXPECT_EQ(0u, never.total_appended);
}

// The build number counts days from a fixed zero day, so a leap day and the day after differ by
// one. Only the leading year-month-day fields are read, so a time and an offset after them change
// nothing. A day before zero, a month or day of 0, other separators, a prefix, empty input or
// fields too large all give -1.
TEST(QrconBuildNumber, DaysFromTheCommitDate)
{
	const struct {
		const char *date;
		int build;
	} cases[] = {
		{"2026-11-06 05:21:16 +0500", 4237},
		{"2026-11-06", 4237},
		{"2015-04-01", 0},
		{"2024-02-29", 3256},
		{"2024-03-01", 3257},
		{"1900-01-01", -1},
		{"2024-00-10", -1},
		{"2024-05-00", -1},
		{"2024/05/01", -1},
		{"", -1},
		{"v2024-05-01", -1},
		{"9999999-01-01", -1},
		{"2024-01-99999999", -1},
	};
	for (const auto &c : cases)
		EXPECT_EQ(c.build, Q_buildnum_iso(c.date)) << c.date;
	EXPECT_EQ(-1, Q_buildnum_iso(nullptr));
	// Q_buildnum applies the same rule to the commit date built into the program.
	EXPECT_EQ(Q_buildnum_iso(g_buildcommit_date), Q_buildnum());
}
