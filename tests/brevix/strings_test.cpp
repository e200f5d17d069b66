/*
 * Exercises CUtlString's editing, searching, formatting and UTF-8 truncation, and the free V_
 * string functions, pinning each edge case down as an explicit expectation. The cases cover empty
 * and null arguments, case folding that applies only to ASCII, buffer limits, and the counts each
 * call returns. Table-driven tests stream a row's inputs into every failure message. V_SplitString
 * fills the vector with heap strings, and PurgeAndDeleteElementsArray releases them before the
 * vector is reused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "brevix/strtools.h"
#include "brevix/utlstring.h"
#include "brevix/utlvector.h"

namespace {
// Replace returns how many matches it replaced, scanning left to right without overlap. In aaa the
// pair at 0 becomes b and the single a left over cannot match, giving ba. A null replacement
// deletes matches the same way an empty one does.
TEST(UtlString, ReplacesEveryOccurrence)
{
	CUtlString s("banana");
	EXPECT_EQ(s.Replace("a", "bb"), 3u);
	EXPECT_STREQ(s.Get(), "bbbnbbnbb");

	CUtlString caseless("banana");
	EXPECT_EQ(caseless.ReplaceCaseless("AN", ""), 2u);
	EXPECT_STREQ(caseless.Get(), "ba");

	CUtlString nullRepl("banana");
	EXPECT_EQ(nullRepl.Replace("n", nullptr), 2u);
	EXPECT_STREQ(nullRepl.Get(), "baaa");

	CUtlString untouched("banana");
	EXPECT_EQ(untouched.Replace("x", "y"), 0u);
	// An empty needle returns 0 and leaves the text as it was, the same as having no match.
	EXPECT_EQ(untouched.Replace("", "y"), 0u);
	EXPECT_EQ(untouched.Replace("AN", "y"), 0u);  // case-sensitive
	EXPECT_STREQ(untouched.Get(), "banana");

	CUtlString empty;
	EXPECT_EQ(empty.Replace("a", "b"), 0u);

	CUtlString overlap("aaa");
	EXPECT_EQ(overlap.Replace("aa", "b"), 1u);
	EXPECT_STREQ(overlap.Get(), "ba");
}

// AppendHex writes two digits per byte after any existing text, in lower case unless the third
// argument is false. A length of zero adds nothing.
TEST(UtlString, AppendsHexDigits)
{
	const uint8_t bytes[] = {0x1F, 0xA0};
	CUtlString lower;
	lower.AppendHex(bytes, 2);
	EXPECT_STREQ(lower.Get(), "1fa0");
	CUtlString upper("x=");
	upper.AppendHex(bytes, 2, false);
	EXPECT_STREQ(upper.Get(), "x=1FA0");
	upper.AppendHex(bytes, 0);
	EXPECT_STREQ(upper.Get(), "x=1FA0");
}

TEST(UtlString, EmptyMeansNullAndReadsAsEmptyText)
{
	CUtlString s("abc");
	// Empty text releases the storage, so Access returns null while Get and String still give an
	// empty string.
	s.SetValue("");
	EXPECT_EQ(s.Access(), nullptr);
	EXPECT_STREQ(s.Get(), "");
	EXPECT_STREQ(s.String(), "");
	s = "x";
	s.Set(nullptr);
	EXPECT_EQ(s.Access(), nullptr);
	CUtlString self("self");
	// The source points into the string's own buffer, and the test expects the suffix elf to
	// survive the overwrite.
	self.SetValue(self.Get() + 1);
	EXPECT_STREQ(self.Get(), "elf");
}

// One affix row: the text, the affix (nullptr for a null affix), and the expected results of the
// four start and end checks.
struct AffixCase
{
	const char *text;
	const char *affix;
	bool startsWith, startsWithCaseless, endsWith, endsWithCaseless;
};

TEST(UtlString, StartsAndEndsWith)
{
	// An empty or null affix matches at both ends. An affix longer than the text, or any affix on
	// empty text, never matches.
	const AffixCase cases[] = {
		{"Hello", "He", true, true, false, false},
		{"Hello", "he", false, true, false, false},
		{"Hello", "LO", false, false, false, true},
		{"Hello", "lo", false, false, true, true},
		{"Hello", "", true, true, true, true},
		{"Hello", nullptr, true, true, true, true},
		{"Hi", "Hello", false, false, false, false},
		{"", "a", false, false, false, false},
	};
	for (const AffixCase &c : cases)
	{
		const CUtlString s(c.text);
		// A null char pointer cannot be streamed, so the failure message prints a placeholder
		// instead.
		const char *affix = c.affix ? c.affix : "(null)";
		EXPECT_EQ(s.BStartsWith(c.affix), c.startsWith) << c.text << " / " << affix;
		EXPECT_EQ(s.BStartsWithCaseless(c.affix), c.startsWithCaseless) << c.text << " / " << affix;
		EXPECT_EQ(s.BEndsWith(c.affix), c.endsWith) << c.text << " / " << affix;
		EXPECT_EQ(s.BEndsWithCaseless(c.affix), c.endsWithCaseless) << c.text << " / " << affix;
	}
	// IndexOf returns the byte offset of the first match, 2 for nan in banana, or -1 when there is
	// none.
	EXPECT_EQ(CUtlString("banana").IndexOf("nan"), 2);
	EXPECT_EQ(CUtlString("banana").IndexOf("x"), -1);
}

TEST(UtlString, WhiteSpaceOnlyMeansAsciiWhiteSpace)
{
	// 0xA0 and 0x85 are parts of UTF-8 characters here, not spaces.
	CUtlString s(" a\tb\xC2\xA0\xE2\x80\x85 \n");
	// The count is of removed bytes: the leading space, the tab, the space and the newline, 4 in
	// all. The multibyte sequences stay whole.
	EXPECT_EQ(s.RemoveWhitespace(), 4u);
	EXPECT_STREQ(s.Get(), "ab\xC2\xA0\xE2\x80\x85");

	CUtlString trim("  x y\t");
	// TrimWhitespace removes the two leading blanks and the trailing tab, 3 bytes, and keeps the
	// inner space. TrimTrailingWhitespace leaves leading blanks in place.
	EXPECT_EQ(trim.TrimWhitespace(), 3u);
	EXPECT_STREQ(trim.Get(), "x y");
	CUtlString trailing("  x \r\n");
	EXPECT_EQ(trailing.TrimTrailingWhitespace(), 3u);
	EXPECT_STREQ(trailing.Get(), "  x");
}

TEST(UtlString, FormatReplacesAndAppendFormatGrowsPastTheScratchText)
{
	CUtlString s;
	// Format replaces the content and returns the length written, 4 for 42-x. AppendFormat returns
	// only the length it appended.
	EXPECT_EQ(s.Format("%d-%s", 42, "x"), 4u);
	EXPECT_STREQ(s.Get(), "42-x");
	EXPECT_EQ(s.AppendFormat("%c%c", 'a', 'b'), 2u);
	EXPECT_STREQ(s.Get(), "42-xab");

	// Longer than the 4096-byte scratch text.
	const std::string longText(5000, 'q');
	// 5000 q's and the bang make 5001 appended bytes, and 6 existing plus 5001 gives 5007.
	EXPECT_EQ(s.AppendFormat("%s!", longText.c_str()), 5001u);
	EXPECT_EQ(s.Length(), 5007u);
	EXPECT_EQ(std::string(s.Get()).substr(6), longText + "!");
}

// TruncateUTF8Chars counts characters and TruncateUTF8Bytes counts bytes, and both cut only
// between characters. Each returns false on empty text or on malformed UTF-8, in which case the
// text ends just before the bad sequence.
TEST(UtlString, TruncatesToWholeUTF8Characters)
{
	const char *three = "\xC3\xA9\xC3\xA8\xC3\xAA";  // three two-byte characters

	CUtlString chars(three);
	EXPECT_TRUE(chars.TruncateUTF8Chars(2));
	EXPECT_EQ(chars.Length(), 4u);

	struct ByteCase
	{
		size_t limit;
		size_t kept;
	};
	// Never more than the byte limit: a character that would cross it goes.
	for (const ByteCase c : {ByteCase{1, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 6}, {100, 6}})
	{
		CUtlString s(three);
		EXPECT_TRUE(s.TruncateUTF8Bytes(c.limit));
		EXPECT_EQ(s.Length(), c.kept) << "limit " << c.limit;
	}

	CUtlString zero("abc");
	EXPECT_TRUE(zero.TruncateUTF8Chars(0));
	EXPECT_STREQ(zero.Get(), "");
	CUtlString empty;
	EXPECT_FALSE(empty.TruncateUTF8Bytes(4));

	CUtlString broken("ab\xC3(cd");
	EXPECT_FALSE(broken.TruncateUTF8Bytes(100));
	EXPECT_STREQ(broken.Get(), "ab");
	CUtlString shortTail("a\xE2\x82");
	EXPECT_FALSE(shortTail.TruncateUTF8Chars(10));
	EXPECT_STREQ(shortTail.Get(), "a");
}

TEST(UtlString, SecureZeroClearsTheCharacters)
{
	CUtlString s("secret");
	const char *p = s.Access();
	// p is read after the call, showing that the same buffer now holds six zero bytes and its
	// terminator.
	s.SecureZero();
	EXPECT_EQ(memcmp(p, "\0\0\0\0\0\0", 7), 0);
}

TEST(StringTools, SnprintfReportsTruncation)
{
	char buf[8];
	// The result is the count actually stored, 7 for an 8-byte buffer, not the full formatted
	// length. With a size of zero the call returns -1 and writes nothing.
	EXPECT_EQ(V_snprintf(buf, sizeof(buf), "%s", "0123456789"), 7);
	EXPECT_STREQ(buf, "0123456");
	EXPECT_EQ(V_snprintf(buf, sizeof(buf), "%d", 12), 2);
	EXPECT_STREQ(buf, "12");

	char untouched[4] = {'x', 'y', 'z', 'w'};
	EXPECT_EQ(V_snprintf(untouched, 0, "%s", "abc"), -1);
	EXPECT_EQ(memcmp(untouched, "xyzw", 4), 0);
}

// Variadic wrapper, so that V_vsnprintfRet, which takes a va_list, can be called with ordinary
// arguments. va_end runs because nothing returns between va_start and va_end.
int FormatRet(char *buf, int len, bool *pTruncated, const char *fmt, ...)
{
	va_list args;
	va_start(args, fmt);
	const int n = V_vsnprintfRet(buf, len, fmt, args, pTruncated);
	va_end(args);
	return n;
}

TEST(StringTools, VsnprintfRetSaysWhetherItCut)
{
	char buf[4];
	bool bTruncated = false;
	// A 4-byte buffer cuts six characters to 3 and sets the flag. Two characters fit, and the flag
	// is cleared.
	EXPECT_EQ(FormatRet(buf, sizeof(buf), &bTruncated, "%s", "abcdef"), 3);
	EXPECT_TRUE(bTruncated);
	EXPECT_EQ(FormatRet(buf, sizeof(buf), &bTruncated, "%s", "ab"), 2);
	EXPECT_FALSE(bTruncated);
}

TEST(StringTools, CopyAndConcatenateStayInTheBuffer)
{
	char buf[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
	// The count is the whole buffer size including the NUL, so 4 copies three characters and
	// leaves buf[4] alone. A count of 0 writes nothing.
	V_strncpy(buf, "abcdefgh", 4);
	EXPECT_STREQ(buf, "abc");
	EXPECT_EQ(buf[4], 'x');
	V_strncpy(buf, "zz", 0);
	EXPECT_STREQ(buf, "abc");

	// The size is the whole destination, so abc gains only de. In the next call the fourth
	// argument caps the appended characters at two.
	V_strncat(buf, "defgh", sizeof(buf));
	EXPECT_STREQ(buf, "abcde");
	char cat[10] = "ab";
	V_strncat(cat, "cdefg", sizeof(cat), 2);
	EXPECT_STREQ(cat, "abcd");
}

TEST(StringTools, SignedAndCaselessComparisons)
{
	// Signed: a byte from 0x80 up sorts below ASCII.
	EXPECT_EQ(V_strncmp("\x80", "a", 1), -1);
	EXPECT_EQ(V_strncmp("abc", "abd", 2), 0);
	EXPECT_EQ(V_strncmp("abc", "abd", 3), -1);
	// Comparison stops at a NUL, so ab equals the longer text whose third byte is NUL, even with n
	// of 4.
	EXPECT_EQ(V_strncmp("ab", "ab\0x", 4), 0);

	EXPECT_EQ(V_strnicmp("Hello", "hELLO", 5), 0);
	EXPECT_EQ(V_strnicmp("abc", "ABD", 3), -1);
	EXPECT_EQ(V_strnicmp("abc", "xyz", 0), 0);
	// Only ASCII letters fold; the bytes of an accented letter stay as they are.
	EXPECT_NE(V_strnicmp("\xC3\xA9", "\xC3\x89", 2), 0);

	// V_stristr returns a pointer into the haystack at the first caseless match. It returns null
	// for an empty needle or for an empty or null haystack. Bytes above 0x7F compare unfolded, so
	// 0xC0 and 0xE0 differ while y still matches Y.
	EXPECT_STREQ(V_stristr("Hello World", "WORLD"), "World");
	EXPECT_EQ(V_stristr("Hello", ""), nullptr);
	EXPECT_EQ(V_stristr("", "a"), nullptr);
	EXPECT_EQ(V_stristr(static_cast<const char *>(nullptr), "a"), nullptr);
	EXPECT_STREQ(V_stristr("x\xC3\xA9y\xFF", "\xA9Y\xFF"), "\xA9y\xFF");
	EXPECT_EQ(V_stristr("\xC0\xE0", "\xE0\xE0"), nullptr);

	// CD ends at byte 4, so a limit of 4 finds it and 3 does not. V_strnchr also looks at only n
	// bytes.
	EXPECT_STREQ(V_strnistr("abcdef", "CD", 4), "cdef");
	EXPECT_EQ(V_strnistr("abcdef", "CD", 3), nullptr);  // the match must end inside
	EXPECT_EQ(V_strnistr("abcdef", "a", 0), nullptr);
	EXPECT_STREQ(V_strnchr("abc", 'b', 2), "bc");
	EXPECT_EQ(V_strnchr("abc", 'c', 2), nullptr);
}

TEST(StringTools, SplitsAtSeparators)
{
	CUtlVector<char *> pieces;
	// Empty pieces between adjacent separators are dropped by default. Passing true keeps them,
	// yet a trailing separator still yields no empty last piece.
	V_SplitString("a,,b", ",", pieces);
	ASSERT_EQ(pieces.Count(), 2);
	EXPECT_STREQ(pieces[0], "a");
	EXPECT_STREQ(pieces[1], "b");
	pieces.PurgeAndDeleteElementsArray();

	V_SplitString("a,,b", ",", pieces, true);
	ASSERT_EQ(pieces.Count(), 3);
	EXPECT_STREQ(pieces[0], "a");
	EXPECT_STREQ(pieces[1], "");
	EXPECT_STREQ(pieces[2], "b");
	pieces.PurgeAndDeleteElementsArray();

	// Case-insensitive; the earliest separator wins, on a tie the first listed.
	const char *seps[] = {"AB", "abc", "x"};
	// In 1abc2X3, AB and abc both start at offset 1. AB is listed first, so c2 is left over, and X
	// then splits as a caseless match for x.
	V_SplitString2("1abc2X3", seps, 3, pieces);
	ASSERT_EQ(pieces.Count(), 3);
	EXPECT_STREQ(pieces[0], "1");
	EXPECT_STREQ(pieces[1], "c2");
	EXPECT_STREQ(pieces[2], "3");
	pieces.PurgeAndDeleteElementsArray();

	V_SplitString("tail,", ",", pieces, true);
	ASSERT_EQ(pieces.Count(), 1);
	EXPECT_STREQ(pieces[0], "tail");
	pieces.PurgeAndDeleteElementsArray();
}

TEST(StringTools, TrimsInPlace)
{
	char text[] = "  x y\t";
	// The result is the remaining length. Text that is all blanks becomes empty with 0, and bytes
	// above 0x7F do not count as whitespace, so all 3 stay.
	EXPECT_EQ(V_StrTrim(text), 3);
	EXPECT_STREQ(text, "x y");
	char blank[] = " \t\n";
	EXPECT_EQ(V_StrTrim(blank), 0);
	EXPECT_STREQ(blank, "");
	char high[] = "\xA0x\xA0";
	EXPECT_EQ(V_StrTrim(high), 3);

	char trailing[] = "ab \n";
	V_StripTrailingWhitespaceASCII(trailing);
	EXPECT_STREQ(trailing, "ab");
	// A null pointer is accepted and changes nothing.
	V_StripTrailingWhitespaceASCII(nullptr);
}
}  // namespace
