/*
 * Checks Transform, the collapse run over formatter output: blanks and tabs between two opening or
 * two closing parentheses on one line are removed, but only in code, never inside string,
 * character or raw string literals or comments. Collapse feeds it a string and returns the text;
 * one table of cases drives both a single pass and a second pass that must change nothing; further
 * tests cover bytes above ASCII, an embedded NUL, and literals or comments left open at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "utils/qorv-clang-format/transform.h"

namespace {

// Failure yields "<failed>", which matches no expected text; empty output may leave out.data null,
// so it is guarded before building the string.
std::string Collapse(const std::string &in)
{
	qcf_buf_t out = {};
	const int ok = Transform(in.data(), &out, in.size());
	std::string result = ok ? std::string(out.data ? out.data : "", out.len) : "<failed>";
	BufFree(&out);
	return result;
}

struct Case {
	const char *name;
	const char *in;
	const char *expected;
};

// Only like pairs join: in "f( g(x) );" the opening side is "( g", so only ") )" becomes "))"; a
// line feed, or blanks followed by a line feed, stop the join. Raw strings take a delimiter of up
// to 16 characters, and with no '(' within 17 characters after R" the text is read as a plain
// string; digit separators such as 1'000, an identifier ending in R or digits, and u8 prefixes are
// told apart from the literals they resemble.
const Case kCases[] = {
	{"empty input", "", ""},
	{"call with a parenthesised first argument", "f( (a) + b );\n", "f((a) + b );\n"},
	{"closing pair", "f( g(x) );\n", "f( g(x));\n"},
	{"nested on both sides", "if( ( a ) && ( b ) ) {}\n", "if(( a ) && ( b )) {}\n"},
	{"tabs and several blanks", "f(\t (x) \t)\n", "f((x))\n"},
	{"three deep", "f( ( (x) ) )\n", "f(((x)))\n"},
	{"unlike parentheses stay", "f( ) ( )\n", "f( ) ( )\n"},
	{"line feed between them", "f(\n(x)\n)\n", "f(\n(x)\n)\n"},
	{"blanks before a line feed", "f( \n  (x)\n", "f( \n  (x)\n"},
	{"leading blanks at the start", "  (x)\n", "  (x)\n"},
	{"string literal", "s = \"( (x) )\"; f( (y) );\n", "s = \"( (x) )\"; f((y));\n"},
	{"escaped quote in a string", "s = \"\\\" ( (\"; f( (y) );\n", "s = \"\\\" ( (\"; f((y));\n"},
	{"unterminated string ends at the line", "s = \"( (\nf( (y) );\n", "s = \"( (\nf((y));\n"},
	{"character literals", "c = '('; d = ')'; f( (c) );\n", "c = '('; d = ')'; f((c));\n"},
	{"escaped apostrophe", "c = '\\''; f( (c) );\n", "c = '\\''; f((c));\n"},
	{"line comment", "// f( (x) )\nf( (x) );\n", "// f( (x) )\nf((x));\n"},
	{"continued line comment", "// f( (x) ) \\\n g( (y) )\nh( (z) );\n", "// f( (x) ) \\\n g( (y) )\nh((z));\n"},
	{"block comment", "/* ( ( ) ) */ f( (x) );\n", "/* ( ( ) ) */ f((x));\n"},
	{"block comment over lines", "/*\n( (\n*/ ( (x\n", "/*\n( (\n*/ ((x\n"},
	{"slash star slash does not close", "/*/ ( ( */ ( (\n", "/*/ ( ( */ ((\n"},
	{"raw string", "s = R\"( ( (x) ) )\"; f( (y) );\n", "s = R\"( ( (x) ) )\"; f((y));\n"},
	{"raw string with a delimiter and a stray close",
		"s = R\"xy( ( )\" ) )x\" )xy\"; f( (y) );\n", "s = R\"xy( ( )\" ) )x\" )xy\"; f((y));\n"},
	{"raw string prefixes", "a = u8R\"(( ( ))\"; b = LR\"(( ( ))\"; c = uR\"(( ( ))\"; d = UR\"(( ( ))\";\n",
		"a = u8R\"(( ( ))\"; b = LR\"(( ( ))\"; c = uR\"(( ( ))\"; d = UR\"(( ( ))\";\n"},
	{"raw string over lines", "R\"d(\n( (\n)d\" ( (\n", "R\"d(\n( (\n)d\" ((\n"},
	{"sixteen-character delimiter", "R\"abcdefghijklmnop( ( )abcdefghijklmnop\" ( (\n",
		"R\"abcdefghijklmnop( ( )abcdefghijklmnop\" ((\n"},
	{"no parenthesis within 17 characters is a plain string", "R\"abcdefghijklmnopq\" ( (x) )\n",
		"R\"abcdefghijklmnopq\" ((x))\n"},
	{"identifier ending in R before a string", "FOOR\"( (\" ( (x) )\n", "FOOR\"( (\" ((x))\n"},
	{"digit separator", "n = 1'000 + f( (a) );\n", "n = 1'000 + f((a));\n"},
	{"hexadecimal digit separator then a character literal",
		"a = 0xFF'FF; b = '('; s = \" ( (\";\n", "a = 0xFF'FF; b = '('; s = \" ( (\";\n"},
	{"separators, exponent and suffix", "x = 1'0.5e+1'0f; f( (x) ); c = ' ( (';\n",
		"x = 1'0.5e+1'0f; f((x)); c = ' ( (';\n"},
	{"u8 character literal", "c = u8'a' + f( (y) ); s = \"( (\";\n", "c = u8'a' + f((y)); s = \"( (\";\n"},
	{"u8 character literal holding a parenthesis", "c = u8'(' ; f( (y) );\n", "c = u8'(' ; f((y));\n"},
	{"identifier with digits before a literal", "x1'(' ( (\n", "x1'(' ((\n"},
};

TEST(QcfTransform, CollapsesOnlyInCode)
{
	for (const Case &c : kCases)
		EXPECT_EQ(Collapse(c.in), c.expected) << c.name;
}

TEST(QcfTransform, SecondPassChangesNothing)
{
	// Once every pair is joined, "((x))" holds nothing left to collapse, so feeding the output
	// back must return it unchanged.
	for (const Case &c : kCases) {
		const std::string once = Collapse(c.in);
		EXPECT_EQ(Collapse(once), once) << c.name;
	}
}

TEST(QcfTransform, BytesOutsideAsciiPassThrough)
{
	// The 0xFF byte and the NUL sit inside a string literal; sizeof minus one keeps the NUL in the
	// input, so the given length bounds the scan and the NUL is passed along as text.
	static const char in[] = "s = \"\xff\x00( (\"; f( (\xc3\xa9) );\n";
	static const char expected[] = "s = \"\xff\x00( (\"; f((\xc3\xa9));\n";
	EXPECT_EQ(Collapse(std::string(in, sizeof(in) - 1)), std::string(expected, sizeof(expected) - 1));
}

TEST(QcfTransform, UnterminatedLiteralsAndCommentsReachTheEnd)
{
	const char *inputs[] = {"f( (x) ) /* ( (", "f( (x) ) R\"d( ( (", "f( (x) ) \"( (", "f( (x) ) '\\"};
	for (const char *in : inputs) {
		const std::string out = Collapse(in);
		EXPECT_EQ(out.substr(0, 6), "f((x))") << in;
		EXPECT_EQ(out.substr(6), std::string(in).substr(8)) << in;
	}
}

} // namespace
