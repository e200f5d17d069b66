// The JSON reader and writer of the MCP server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/qrcon-tui/json.h"

namespace {

// Keeps the source text and its token array in one object, because doc points into both text and
// toks of this same instance and token offsets index into text.
struct Parsed {
	std::string text;
	// One slot per allowed token, so only JSON_MAX_TOKENS limits a parse.
	std::vector<json_tok_t> toks = std::vector<json_tok_t>(JSON_MAX_TOKENS);
	json_doc_t doc{};

	explicit Parsed(std::string t)
		: text(std::move(t))
	{
		// n is the token count, or negative when parsing fails; it goes unchanged into doc.ntoks,
		// which the tests check in both cases.
		const int n = JSON_Parse(text.data(), text.size(), toks.data(), JSON_MAX_TOKENS);
		doc = json_doc_t{text.data(), text.size(), toks.data(), n};
	}
	std::string Raw(int idx) const
	{
		// Token offsets are byte positions in text with end exclusive; for a string they leave out
		// the quotes, so key "a" reads back as a.
		return text.substr((size_t)toks[idx].start, (size_t)(toks[idx].end - toks[idx].start));
	}
};

// Runs bytes through a fresh writer as one quoted, escaped JSON string and returns a copy taken by
// length before the buffer is freed.
std::string Escaped(const std::string &bytes)
{
	json_w_t w;
	JSON_WInit(&w);
	JSON_WStrEscapedN(&w, bytes.data(), bytes.size());
	std::string out(w.buf, w.len);
	JSON_WFree(&w);
	return out;
}

// Decodes token idx into a buffer of size bytes; a negative result becomes the marker <error>, so
// failures and results compare as strings.
std::string Dup(const Parsed &p, int idx, size_t size = 64)
{
	std::vector<char> buf(size);
	const int n = JSON_StringDup(&p.doc, idx, buf.data(), size);
	if (n < 0)
		return "<error>";
	return std::string(buf.data(), (size_t)n);
}

// Tokens in order: object 0, "a" 1, 1 2, "b" 3, array 4, true 5, null 6, seven in all; the
// object's size 4 counts keys and values alike.
TEST(JsonParse, ObjectWithNumberAndArrayGivesSevenTokens)
{
	Parsed p(R"({"a":1,"b":[true,null]})");
	ASSERT_EQ(p.doc.ntoks, 7);
	EXPECT_EQ(p.toks[0].type, JSON_OBJECT);
	EXPECT_EQ(p.toks[0].size, 4);
	EXPECT_EQ(p.toks[0].end, (int)p.text.size());
	EXPECT_EQ(p.toks[4].type, JSON_ARRAY);
	EXPECT_EQ(p.toks[4].size, 2);
	EXPECT_EQ(p.toks[4].parent, 0);
	EXPECT_EQ(p.toks[5].parent, 4);
	EXPECT_EQ(p.Raw(1), "a");
	EXPECT_EQ(p.Raw(6), "null");
}

// Each case must make JSON_Parse return a negative count.
TEST(JsonParse, MalformedInputIsAnError)
{
	const char *cases[] = {
		R"({"a":1)",         // unclosed object
		R"({"a":"abc})",     // unterminated string
		"[1\x01]",           // primitive with a control byte
		"{\"a\":\"x\x01\"}", // control byte in a string
		"@",                 // value starting with an at sign
		"[1,2}",             // array closed by a brace
		"]",                 // close without open
		R"(["\x"])",         // bad escape
		R"(["\u12G4"])",     // bad hex digit
		R"(["\u12"])",       // short \u escape
		"[t\x80]",           // non-ASCII byte in a primitive
	};
	for (const char *c : cases) {
		// Sixteen slots exceed what any case needs, so a failure comes from the syntax, not the
		// token limit.
		json_tok_t toks[16];
		EXPECT_LT(JSON_Parse(c, strlen(c), toks, 16), 0) << "accepted: " << c;
	}
}

// The array token plus 255 numbers make 256 tokens and parse; one more number makes 257 and fails.
TEST(JsonParse, TokenLimitIs256)
{
	std::string a255 = "[", a256 = "[";
	for (int i = 0; i < 255; i++)
		a255 += i ? ",1" : "1";
	// a256 is built before a255 gets its closing bracket, so it extends the open list by one
	// number.
	a256 = a255 + ",1]";
	a255 += "]";
	EXPECT_EQ(Parsed(a255).doc.ntoks, 256);
	EXPECT_LT(Parsed(a256).doc.ntoks, 0);
}

// nul and - are accepted by the parser as primitive tokens; only JSON_PrimitiveIsValid rejects
// them afterwards, while 1e5 passes.
TEST(JsonParse, PrimitivesAreNotValidatedBeyondTheirCharacters)
{
	Parsed p("[nul,1e5,-]");
	ASSERT_EQ(p.doc.ntoks, 4);
	EXPECT_FALSE(JSON_PrimitiveIsValid(&p.doc, 1));
	EXPECT_TRUE(JSON_PrimitiveIsValid(&p.doc, 2));
	EXPECT_FALSE(JSON_PrimitiveIsValid(&p.doc, 3));
}

TEST(JsonParse, PrimitiveValidity)
{
	const struct {
		const char *text;
		bool valid;
	} cases[] = {
		{"0", true},
		{"-0", true},
		{"12", true},
		{"-1.5e+3", true},
		{"2E7", true},
		{"true", true},
		{"false", true},
		{"null", true},
		{"01", false},
		{"1.", false},
		{"1e", false},
		{"truex", false},
		{"-", false},
		{"nan", false},
		{"0x10", false},
		{"1:2", false},
	};
	for (const auto &c : cases) {
		// Each text is wrapped in brackets, so its primitive is always token 1.
		Parsed p(std::string("[") + c.text + "]");
		ASSERT_EQ(p.doc.ntoks, 2) << c.text;
		EXPECT_EQ(JSON_PrimitiveIsValid(&p.doc, 1), c.valid) << c.text;
	}
}

// Only keys directly in the given object match, and exactly: the value port of key name and the
// key inside nested are skipped, and por finds nothing; the result is the value's index.
TEST(JsonObjFind, LooksAtNamesOnly)
{
	Parsed p(R"({"name":"port","port":5,"nested":{"port":7}})");
	const int idx = JSON_ObjFind(&p.doc, 0, "port");
	ASSERT_GE(idx, 0);
	EXPECT_EQ(p.toks[idx].type, JSON_PRIMITIVE);
	EXPECT_EQ(p.Raw(idx), "5");
	EXPECT_EQ(JSON_ObjFind(&p.doc, 0, "missing"), -1);
	EXPECT_EQ(JSON_ObjFind(&p.doc, 0, "por"), -1);
	// Index 1 is the key token name, a string, so there is no object to search.
	EXPECT_EQ(JSON_ObjFind(&p.doc, 1, "port"), -1); // not an object
	EXPECT_EQ(JSON_ObjFind(&p.doc, 99, "port"), -1);
	const int nested = JSON_ObjFind(&p.doc, 0, "nested");
	EXPECT_EQ(p.Raw(JSON_ObjFind(&p.doc, nested, "port")), "7");
}

TEST(JsonStringDup, DecodesEscapes)
{
	// The array and its six elements make seven tokens, so index 6 is the empty object, which
	// fails, and 7 is past the end; the primitive 42 is copied as written.
	Parsed q(R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9", "\uD83D", "", 42, {}])");
	ASSERT_EQ(q.doc.ntoks, 7);
	EXPECT_EQ(Dup(q, 1), std::string("a\"b\\c/d\b\f\n\r\t"));
	EXPECT_EQ(Dup(q, 2), "\xC3\xA9");
	EXPECT_EQ(Dup(q, 3), "\xED\xA0\xBD"); // a surrogate unit on its own, three bytes
	EXPECT_EQ(Dup(q, 4), "");
	EXPECT_EQ(Dup(q, 5), "42");
	EXPECT_EQ(Dup(q, 6), "<error>");
	EXPECT_EQ(Dup(q, 7), "<error>");
}

// The buffer size counts a terminating byte and a character is written whole or not at all: size 5
// leaves room for abc only, size 3 for ab.
TEST(JsonStringDup, StopsAtAWholeCharacterWhenFull)
{
	Parsed p(R"(["abc\u00e9x", "abcd"])");
	EXPECT_EQ(Dup(p, 1, 5), "abc"); // the two-byte character does not fit in 1 byte
	EXPECT_EQ(Dup(p, 1, 6), "abc\xC3\xA9");
	EXPECT_EQ(Dup(p, 2, 3), "ab");
}

// Only plain decimal integers pass; fractions, exponents, booleans and strings fail, and INT64_MAX
// still fits.
TEST(JsonTokenAsInt64, WholeDecimalIntegersOnly)
{
	Parsed p(R"([12, -7, 1.5, 1e3, true, "9", 9223372036854775807, 12345678901234567890123456789012])");
	int64_t v = 0;
	EXPECT_TRUE(JSON_TokenAsInt64(&p.doc, 1, &v));
	EXPECT_EQ(v, 12);
	EXPECT_TRUE(JSON_TokenAsInt64(&p.doc, 2, &v));
	EXPECT_EQ(v, -7);
	EXPECT_FALSE(JSON_TokenAsInt64(&p.doc, 3, &v));
	EXPECT_FALSE(JSON_TokenAsInt64(&p.doc, 4, &v));
	EXPECT_FALSE(JSON_TokenAsInt64(&p.doc, 5, &v));
	EXPECT_FALSE(JSON_TokenAsInt64(&p.doc, 6, &v));
	EXPECT_TRUE(JSON_TokenAsInt64(&p.doc, 7, &v));
	EXPECT_EQ(v, INT64_MAX);
	EXPECT_FALSE(JSON_TokenAsInt64(&p.doc, 8, &v)); // 32 characters
}

TEST(JsonWriter, EscapesControlAndQuoteBytes)
{
	EXPECT_EQ(Escaped(std::string("a\"\\\n\x01", 5)), "\"a\\\"\\\\\\n\\u0001\"");
	EXPECT_EQ(Escaped(std::string("\b\t\f\r\x1f\x7f", 6)), "\"\\b\\t\\f\\r\\u001f\x7f\"");
	EXPECT_EQ(Escaped(std::string("\0", 1)), "\"\\u0000\"");
}

// Each invalid byte or sequence yields one replacement character; a broken sequence consumes only
// its lead byte, and the next byte is read anew.
TEST(JsonWriter, InvalidUtf8AndSurrogatesBecomeReplacementCharacters)
{
	const std::string r = "\xEF\xBF\xBD";
	const struct {
		std::string in;
		std::string out;
	} cases[] = {
		{"\xC3\xA9", "\xC3\xA9"},                 // valid two bytes
		{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, // valid four bytes
		{"\xEF\xBF\xBD", r},                      // a real U+FFFD stays
		{"\xFF", r},                              // never a lead byte
		{"\x80x", r + "x"},                       // stray continuation byte
		{"\xC3(", r + "("},                       // broken sequence, the next byte afresh
		{"\xED\xA0\xBD\xED\xB8\x80", r + r},      // an encoded surrogate pair: two
		{"\xE0\x80\x80", r},                      // overlong
		{"\xF4\x90\x80\x80", r},                  // above U+10FFFF
		{"ab\xE2\x82", "ab" + r},                 // cut at the end
	};
	for (const auto &c : cases)
		EXPECT_EQ(Escaped(c.in), "\"" + c.out + "\"") << "input bytes: " << c.in;
}

// Bytes are copied without escaping, so backslash escapes stay as written and only the encoded
// surrogate is replaced.
TEST(JsonWriter, ValidUtf8RawCopyKeepsEscapes)
{
	json_w_t w;
	JSON_WInit(&w);
	const std::string in = "\\uD83D\\uDE00 \xED\xA0\x80 ok";
	JSON_WValidUTF8(&w, in.data(), in.size());
	EXPECT_EQ(std::string(w.buf, w.len), "\\uD83D\\uDE00 \xEF\xBF\xBD ok");
	JSON_WFree(&w);
}

// The first write allocates 256 bytes; the 38 bytes of scalars plus 1000 more outgrow 1024, and
// the capacity ends at 2048.
TEST(JsonWriter, GrowsFromTwoHundredFiftySixAndWritesScalars)
{
	json_w_t w;
	JSON_WInit(&w);
	JSON_WPutc(&w, '[');
	EXPECT_EQ(w.cap, 256u);
	JSON_WInt64(&w, INT64_MIN);
	JSON_WPutc(&w, ',');
	JSON_WBool(&w, true);
	JSON_WPutc(&w, ',');
	JSON_WBool(&w, false);
	JSON_WPutc(&w, ',');
	JSON_WNull(&w);
	JSON_WStr(&w, "]");
	// buf is read as a C string, so the writer keeps it zero-terminated.
	EXPECT_EQ(std::string(w.buf), "[-9223372036854775808,true,false,null]");
	const std::string big(1000, 'x');
	JSON_WStrN(&w, big.data(), big.size());
	EXPECT_EQ(w.cap, 2048u);
	EXPECT_FALSE(w.oom);
	JSON_WFree(&w);
}

// A reservation that cannot be met sets oom, and later writes are dropped, so the buffer still
// holds abc.
TEST(JsonWriter, RemembersOutOfMemory)
{
	json_w_t w;
	JSON_WInit(&w);
	JSON_WStr(&w, "abc");
	EXPECT_FALSE(JSON_WReserve(&w, SIZE_MAX - 2));
	EXPECT_TRUE(w.oom);
	JSON_WStr(&w, "def");
	EXPECT_EQ(std::string(w.buf), "abc");
	JSON_WFree(&w);
}

} // namespace
