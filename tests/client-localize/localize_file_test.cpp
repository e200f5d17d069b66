// Reading resource files into a dictionary, over a loader that serves files from memory
// and the stand-in engine's tokenizer.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cl_dll/localize/localize_file.h"
#include "host/client/client_engine.h"
#include "localize_test_util.h"

namespace {

using localize_test::Pairs;
using localize_test::ResourceText;

// An in-memory file system that the free callback functions reach through g_pFiles. files maps a
// path to its bytes. opened logs every path asked for, whether found or not. printed logs each
// console message. open counts the buffers handed out and not yet freed.
struct FakeFiles
{
	std::map<std::string, std::string> files;
	std::vector<std::string> opened;
	std::vector<std::string> printed;
	int open = 0;
};

// SetUp sets this and TearDown clears it. Every fake dereferences it, so the fakes may only run
// inside a LocalizeFile test.
FakeFiles *g_pFiles = nullptr;

// Returns a malloc'd copy of the file together with its length, or null for an unknown path
// without touching *length.
unsigned char *FakeLoad(const char *path, int *length)
{
	// The path is logged before the look-up, so a name refused before loading is told apart from a
	// missing file by opened staying empty.
	g_pFiles->opened.emplace_back(path);
	const auto it = g_pFiles->files.find(path);
	if (it == g_pFiles->files.end())
		return nullptr;
	// Exactly the file's bytes, with nothing after them.
	unsigned char *buffer = static_cast<unsigned char *>(malloc(it->second.size() ? it->second.size() : 1));
	// The copy has no terminating zero, so the reader has to go by *length. The allocation asks
	// for at least one byte, so an empty file cannot come back as a null malloc(0) result that
	// would look like a missing file.
	memcpy(buffer, it->second.data(), it->second.size());
	*length = static_cast<int>(it->second.size());
	// Only files actually returned are counted, matching the decrement in FakeFree; TearDown
	// expects the count back at 0.
	++g_pFiles->open;
	return buffer;
}

void FakeFree(void *buffer)
{
	--g_pFiles->open;
	free(buffer);
}

char *EngineTokenizer(char *data, char *token)
{
	static const cl_enginefunc_t engine = host::MakeClientEngineTable();
	return engine.COM_ParseFile(data, token);
}

void FakePrintf(const char *format, ...)
{
	char text[8192];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	g_pFiles->printed.emplace_back(text);
}

const LocalizeFileFuncs kFakeFuncs = {FakeLoad, FakeFree, EngineTokenizer, FakePrintf};

class LocalizeFile : public ::testing::Test
{
protected:
	void SetUp() override { g_pFiles = &fs; }
	void TearDown() override
	{
		EXPECT_EQ(fs.open, 0) << "a resource file was not given back";
		g_pFiles = nullptr;
	}

	void Add(const char *name = "bmark", const char *lang = "english") { Localize_AddFile(dict, kFakeFuncs, name, lang); }
	void Put(const std::string &text, const char *path = "resource/bmark_english.txt") { fs.files[path] = text; }

	std::string Value(const char *key) const
	{
		const int node = dict.Find(key);
		return node == CLocalizeDict::INVALID_INDEX ? "<absent>" : dict.Value(node);
	}

	FakeFiles fs;
	CLocalizeDict dict;
};

// Cyrillic, 3-byte characters and a character beyond the basic plane.
const Pairs kUnicodePairs = {
	{"Bmark_Hello", "Привет, мир"},
	{"Bmark_Euro", "Цена: 5 €"},
	{"Bmark_Smile", "😀 ok"},
	{"Bmark_Plain", "plain text"},
};

TEST_F(LocalizeFile, Utf16AndUtf8WithMarkGiveTheSameDictionary)
{
	// The same resource text is loaded once as UTF-8 with a mark into fromUtf8 and once as
	// UTF-16LE into dict. The second Put overwrites the path, so each load sees only its own
	// encoding.
	const std::string text = ResourceText(kUnicodePairs, "Russian");
	CLocalizeDict fromUtf8;
	Put(localize_test::Utf8Bom(text), "resource/bmark_russian.txt");
	Localize_AddFile(fromUtf8, kFakeFuncs, "bmark", "russian");
	Put(localize_test::Utf16LE(text), "resource/bmark_russian.txt");
	Add("bmark", "russian");

	ASSERT_EQ(dict.Count(), static_cast<int>(kUnicodePairs.size()));
	ASSERT_EQ(fromUtf8.Count(), dict.Count());
	for (const auto &pair : kUnicodePairs)
	{
		EXPECT_EQ(Value(pair.first.c_str()), pair.second) << "UTF-16, key " << pair.first;
		EXPECT_STREQ(fromUtf8.Value(fromUtf8.Find(pair.first.c_str())), pair.second.c_str()) << "UTF-8, key " << pair.first;
	}
	EXPECT_TRUE(fs.printed.empty());
}

TEST_F(LocalizeFile, Utf16TextOfThreeByteCharactersIsConvertedWhole)
{
	// 300 euro signs take 600 bytes of UTF-16 but 900 of UTF-8: more than the file's size.
	std::string euros;
	for (int i = 0; i < 300; ++i)
		euros += "€";
	const Pairs pairs = {{"Euros", euros}, {"After", "still here"}};
	const std::string file = localize_test::Utf16LE(ResourceText(pairs));
	// This checks the premise: the UTF-16 file must hold fewer bytes than the UTF-8 text it
	// converts to, so the whole value cannot fit in the file's own byte count.
	ASSERT_LT(file.size(), ResourceText(pairs).size()) << "the fixture must need more UTF-8 bytes than the file has";
	Put(file);
	Add();

	const std::string converted = Value("Euros");
	// The size is compared first, and equality is tested with EXPECT_TRUE, so a cut value fails
	// without printing 900 bytes.
	EXPECT_EQ(converted.size(), euros.size()) << "bytes of the value";
	EXPECT_TRUE(converted == euros) << "the value is not 300 euro signs";
	EXPECT_EQ(Value("After"), "still here");
}

TEST_F(LocalizeFile, Utf16InvalidUnitsAreReplaced)
{
	// A lone low surrogate inside a value.
	std::string file = localize_test::Utf16LE(ResourceText({{"Broken", "aXb"}}));
	// In UTF-16LE the first 'X' unit is 'X' followed by a zero byte. Overwriting it with 00 DC
	// makes the unit 0xDC00, a low surrogate with no high one before it.
	const size_t x = file.find(std::string("X\0", 2));
	ASSERT_NE(x, std::string::npos);
	file[x] = '\x00';
	file[x + 1] = '\xDC';
	Put(file);
	Add();
	// The bad unit becomes a single '?' and the text on both sides of it survives.
	EXPECT_EQ(Value("Broken"), "a?b");
}

TEST_F(LocalizeFile, EncodingsByTheFirstBytes)
{
	struct Case
	{
		const char *what;
		std::string bytes;
		const char *printed;  // null: nothing
		bool parsed;
	};
	const std::string body = ResourceText({{"Key", "Value"}});
	// Each case gives the file's bytes, the one message expected (or none) and whether the single
	// Key/Value pair is stored. UTF-16 shorter than 4 bytes, and a mark alone, are dropped without
	// a message. The half-mark message echoes the raw bytes and, unlike the unsupported-encoding
	// messages, ends without a newline.
	const Case cases[] = {
		{"UTF-32 little endian", std::string("\xFF\xFE\0\0", 4) + "l\0\0\0", "Localize_AddToDict( resource/bmark_english.txt ): couldn't parse file. UTF-32 little endian isn't supported\n", false},
		{"UTF-16 big endian", "\xFE\xFF" + body, "Localize_AddToDict( resource/bmark_english.txt ): couldn't parse file. UTF-16/UTF-32 big endian isn't supported\n", false},
		{"UTF-16 shorter than 4 bytes", "\xFF\xFE\x6C", nullptr, false},
		{"UTF-16 mark alone", "\xFF\xFE", nullptr, false},
		{"UTF-8 with mark", "\xEF\xBB\xBF" + body, nullptr, true},
		{"no mark", body, nullptr, true},
		{"half a mark", "\xEF\xBB" + body, "Localize_AddToDict( resource/bmark_english.txt ): invalid header, got \xEF\xBBlang", false},
		{"empty file", "", "Localize_AddToDict( resource/bmark_english.txt ): invalid header, got ", false},
	};
	for (const Case &c : cases)
	{
		CLocalizeDict fresh;
		fs.printed.clear();
		Put(c.bytes);
		Localize_AddFile(fresh, kFakeFuncs, "bmark", "english");
		if (c.printed)
		{
			ASSERT_EQ(fs.printed.size(), 1u) << c.what;
			EXPECT_EQ(fs.printed[0], c.printed) << c.what;
		}
		else
		{
			EXPECT_TRUE(fs.printed.empty()) << c.what << ": " << (fs.printed.empty() ? "" : fs.printed[0]);
		}
		EXPECT_EQ(fresh.Count(), c.parsed ? 1 : 0) << c.what;
		// The buffer count is checked inside the loop, so a leaked buffer is pinned on the case
		// that leaked it.
		EXPECT_EQ(fs.open, 0) << c.what;
	}
}

TEST_F(LocalizeFile, HeaderErrorsAddNothing)
{
	struct Case
	{
		const char *text;
		const char *printed;
	};
	// Each case breaks one step of the header "lang { Language x Tokens {". The message names the
	// word wanted and the token read, which is empty when the text ends early. "language" and
	// "Lang" fail because whole words are compared, yet the upper-case LANG, LANGUAGE and TOKENS
	// used below are accepted.
	const Case cases[] = {
		{"language { Language x Tokens { A B } }", "invalid header, got language"},
		{"lang x Language x Tokens { A B } }", "want {, got x"},
		{"lang { Lang x Tokens { A B } }", "want Language, got Lang"},
		{"lang { Language x Token { A B } }", "want Tokens, got Token"},
		{"lang { Language x Tokens A B } }", "want { after Tokens, got A"},
		{"lang {", "want Language, got "},
	};
	for (const Case &c : cases)
	{
		CLocalizeDict fresh;
		fs.printed.clear();
		Put(c.text);
		Localize_AddFile(fresh, kFakeFuncs, "bmark", "english");
		ASSERT_EQ(fs.printed.size(), 1u) << c.text;
		EXPECT_EQ(fs.printed[0], std::string("Localize_AddToDict( resource/bmark_english.txt ): ") + c.printed) << c.text;
		EXPECT_EQ(fresh.Count(), 0) << c.text;
	}
}

TEST_F(LocalizeFile, PairsUpToTheEndOfTheList)
{
	struct Case
	{
		const char *tokens;  // what follows "Tokens {"
		Pairs expected;
	};
	const Case cases[] = {
		{"A 1 B 2 } }", {{"A", "1"}, {"B", "2"}}},
		{"A 1 } B 2", {{"A", "1"}}},              // a key "}" ends the list
		{"A } B 2", {}},                          // so does a value "}"
		{"A 1 B 2 C", {{"A", "1"}, {"B", "2"}}},  // a damaged end keeps what came before
		{"A 1 A 2 }", {{"A", "2"}}},              // a later line overrides
		{"\"#Hash Key\" \"x y\" \"\" \"\" }", {{"#Hash Key", "x y"}, {"", ""}}},
		{"// a comment\n A \"1 // not a comment\" }", {{"A", "1 // not a comment"}}},
	};
	for (const Case &c : cases)
	{
		CLocalizeDict fresh;
		// Every case gets the same accepted header in upper case, so only the token list varies.
		Put(std::string("LANG { LANGUAGE \"en\" TOKENS { ") + c.tokens);
		Localize_AddFile(fresh, kFakeFuncs, "bmark", "english");
		EXPECT_EQ(fresh.Count(), static_cast<int>(c.expected.size())) << c.tokens;
		for (const auto &pair : c.expected)
		{
			const int node = fresh.Find(pair.first.c_str());
			ASSERT_NE(node, CLocalizeDict::INVALID_INDEX) << c.tokens << ": key " << pair.first;
			EXPECT_EQ(fresh.Value(node), pair.second) << c.tokens;
		}
	}
}

TEST_F(LocalizeFile, LaterFilesOverrideEarlierOnes)
{
	// Shared appears in both files. The german file, read second, replaces its value, and the
	// count of 3 shows the key was replaced rather than added twice.
	Put(ResourceText({{"Shared", "english"}, {"OnlyEnglish", "e"}}), "resource/bmark_english.txt");
	Put(ResourceText({{"Shared", "deutsch"}, {"OnlyGerman", "g"}}), "resource/bmark_german.txt");
	Add("bmark", "english");
	Add("bmark", "german");
	EXPECT_EQ(Value("Shared"), "deutsch");
	EXPECT_EQ(Value("OnlyEnglish"), "e");
	EXPECT_EQ(Value("OnlyGerman"), "g");
	EXPECT_EQ(dict.Count(), 3);
}

TEST_F(LocalizeFile, MissingFileIsReported)
{
	Add("bmark", "german");
	ASSERT_EQ(fs.printed.size(), 1u);
	EXPECT_EQ(fs.printed[0], "Localize_AddToDict( resource/bmark_german.txt ): couldn't open file. Some strings will not be localized!.\n");
	EXPECT_EQ(dict.Count(), 0);
}

TEST_F(LocalizeFile, OnlyPlainNamesThatFitReachTheFiles)
{
	// "resource/bmark_" plus 60 characters makes 75, so the built path is cut to 63. That cut path
	// is given a real file, so any read of it would succeed and be caught.
	const std::string longLanguage(60, 'x');
	// What a cut path would name: it exists, and must still not be read.
	const std::string cut = ("resource/bmark_" + longLanguage).substr(0, 63);
	Put(ResourceText({{"Key", "cut"}}), cut.c_str());

	struct Case
	{
		const char *name;
		std::string lang;
		const char *printedPath;
	};
	// Names with "..", a slash or a backslash, and a language too long for the path, must all be
	// refused before the loader is called. The message still shows the path that was built, which
	// for the long language is the cut one.
	const Case cases[] = {
		{"bmark", "../../../etc/passwd", "resource/bmark_../../../etc/passwd.txt"},
		{"bmark", "..", "resource/bmark_...txt"},
		{"bmark", "en/../english", "resource/bmark_en/../english.txt"},
		{"bmark", "sub/english", "resource/bmark_sub/english.txt"},
		{"bmark", "sub\\english", "resource/bmark_sub\\english.txt"},
		{"../bmark", "english", "resource/../bmark_english.txt"},
		{"bmark", longLanguage, cut.c_str()},
	};
	for (const Case &c : cases)
	{
		fs.printed.clear();
		fs.opened.clear();
		Add(c.name, c.lang.c_str());
		// opened is checked as well as printed because a missing file prints the very same
		// message.
		EXPECT_TRUE(fs.opened.empty()) << c.lang << " opened " << (fs.opened.empty() ? "" : fs.opened[0]);
		ASSERT_EQ(fs.printed.size(), 1u) << c.lang;
		EXPECT_EQ(fs.printed[0], std::string("Localize_AddToDict( ") + c.printedPath + " ): couldn't open file. Some strings will not be localized!.\n");
	}
	EXPECT_EQ(dict.Count(), 0);

	// The longest language that still fits is read.
	const std::string fits(63 - strlen("resource/bmark_.txt"), 'y');
	// 63 minus the 19 characters of "resource/bmark_.txt" leaves 44, so this path is exactly 63
	// characters long and is still read.
	Put(ResourceText({{"Key", "fits"}}), ("resource/bmark_" + fits + ".txt").c_str());
	Add("bmark", fits.c_str());
	EXPECT_EQ(Value("Key"), "fits");
}

}  // namespace
