// The dictionary as the client uses it: filled from the game folders through the
// stand-in engine, looked up with and without "#", and the positional formatting.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/localize/localize_dict.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "localize_test_util.h"

namespace {

using localize_test::ResourceText;

// Every loader call is recorded as "path mode N", in call order, for comparison with the expected
// lists.
std::vector<std::string> g_LoadedPaths;
// Holds the host's own loader so that RecordingLoadFile can forward to it.
byte *(*g_pfnHostLoadFile)(const char *, int, int *) = nullptr;

// The engine's loader, with every path and mode noted on the way.
byte *RecordingLoadFile(const char *path, int mode, int *length)
{
	g_LoadedPaths.push_back(std::string(path) + " mode " + std::to_string(mode));
	return g_pfnHostLoadFile(path, mode, length);
}

class Localization : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The table is rebuilt for each test, and its loader is saved before being replaced, so
		// the recorder always forwards to the host's loader and never to itself.
		gEngfuncs = host::MakeClientEngineTable();
		g_pfnHostLoadFile = gEngfuncs.COM_LoadFile;
		gEngfuncs.COM_LoadFile = RecordingLoadFile;
		g_LoadedPaths.clear();
	}
	void TearDown() override
	{
		// Freeing first lets the next check see every resource buffer given back; any fault the
		// host recorded also fails the test.
		Localize_Free();
		EXPECT_EQ(host::Engine().file_buffers.Open(), 0u) << "a resource file was not freed";
		EXPECT_TRUE(host::Engine().calls.TakeFaults().empty());
	}

	static void SetLanguage(const char *lang)
	{
		// Get makes sure the cvar exists, with "english" as its default, before Set gives it the
		// test's value.
		host::Engine().cvars.Get("ui_language", "english", 1, "");
		host::Engine().cvars.Set("ui_language", lang);
	}
	static void Put(const std::string &path, const localize_test::Pairs &pairs) { host::Engine().files.Put(path, ResourceText(pairs)); }
	static std::string Loaded(const char *folder, const char *lang) { return std::string("resource/") + folder + "_" + lang + ".txt mode 5"; }
};

TEST_F(Localization, FoldersAndLanguagesLoadInOrderAndLaterOnesWin)
{
	host::ClientEngine().game_directory = "bmalt";
	SetLanguage("russian");
	// There are six files, each with the shared key Who and a key of its own. Loads go english
	// then russian, and moreld, bmark, bmalt within each language, so Who ends as bmalt_russian
	// while every file's own key survives.
	const char *folders[] = {"moreld", "bmark", "bmalt"};
	for (const char *lang : {"english", "russian"})
	{
		for (const char *folder : folders)
		{
			const std::string tag = std::string(folder) + "_" + lang;
			Put("resource/" + tag + ".txt", {{"Who", tag}, {"Only_" + tag, tag}});
		}
	}

	Localize_Init();

	ASSERT_FALSE(host::ClientEngine().commands.empty());
	EXPECT_EQ(host::ClientEngine().commands.front(), "client: exec sorvel.cfg\n");
	const std::vector<std::string> expected = {Loaded("moreld", "english"), Loaded("bmark", "english"), Loaded("bmalt", "english"),
		Loaded("moreld", "russian"), Loaded("bmark", "russian"), Loaded("bmalt", "russian")};
	EXPECT_EQ(g_LoadedPaths, expected);

	EXPECT_STREQ(Localize("#Who"), "bmalt_russian");
	for (const char *lang : {"english", "russian"})
	{
		for (const char *folder : folders)
		{
			const std::string tag = std::string(folder) + "_" + lang;
			EXPECT_EQ(Localize(("#Only_" + tag).c_str()), tag);
		}
	}
}

TEST_F(Localization, WhichFilesEachGameFolderReads)
{
	struct Case
	{
		const char *gamedir;
		const char *language;
		std::vector<std::string> loaded;
	};
	// moreld's english file is always read first. An empty language or "english" reads english
	// only. "English" differs in case, so it is read as a second language. Gamedir moreld reads
	// moreld once, and bmcamp reads moreld then bmcamp without bmark.
	const Case cases[] = {
		{"bmark", "", {Loaded("moreld", "english"), Loaded("bmark", "english")}},
		{"bmark", "english", {Loaded("moreld", "english"), Loaded("bmark", "english")}},
		{"bmark", "English", {Loaded("moreld", "english"), Loaded("bmark", "english"), Loaded("moreld", "English"), Loaded("bmark", "English")}},
		{"moreld", "german", {Loaded("moreld", "english"), Loaded("moreld", "german")}},
		{"bmcamp", "english", {Loaded("moreld", "english"), Loaded("bmcamp", "english")}},
	};
	for (const Case &c : cases)
	{
		host::ClientEngine().game_directory = c.gamedir;
		SetLanguage(c.language);
		g_LoadedPaths.clear();
		// Localize_Init runs again for each case with no Localize_Free between; clearing the
		// record keeps only this call's loads in the comparison.
		Localize_Init();
		EXPECT_EQ(g_LoadedPaths, c.loaded) << c.gamedir << ", ui_language \"" << c.language << "\"";
	}
}

TEST_F(Localization, LanguageThatIsAPathOpensNothing)
{
	// The english loads still happen, while the path built with ".." is refused before the loader
	// and only reported on the console.
	SetLanguage("../../config");
	Localize_Init();
	const std::vector<std::string> english = {Loaded("moreld", "english"), Loaded("bmark", "english")};
	EXPECT_EQ(g_LoadedPaths, english);
	EXPECT_TRUE(host::Engine().console.Contains(
		"Localize_AddToDict( resource/bmark_../../config.txt ): couldn't open file. Some strings will not be localized!."));
}

TEST_F(Localization, LookUpsWithAndWithoutTheMark)
{
	Put("resource/bmark_english.txt", {{"Key", "value"}, {"#Marked", "marked value"}});
	Localize_Init();

	// The EXPECT_EQ checks below compare pointers. Each spelling must return the very same stored
	// string, after one leading '#' and one trailing '\n' or '\r' are dropped.
	const char *plain = Localize("Key");
	EXPECT_STREQ(plain, "value");
	EXPECT_EQ(Localize("#Key"), plain);
	EXPECT_EQ(Localize("#Key\n"), plain);
	EXPECT_EQ(Localize("#Key\r"), plain);
	EXPECT_EQ(Localize("Key\n"), plain);
	EXPECT_STREQ(Localize("##Marked"), "marked value") << "only one '#' is left out";
	// "#Marked" looks up "Marked", which is not stored, so the input comes back unchanged.
	EXPECT_STREQ(Localize("#Marked"), "#Marked");

	// A key not there gives the caller's own pointer back, "#" and line end included.
	const char *missing = "#Missing\n";
	EXPECT_EQ(Localize(missing), missing);
	const char *twoEnds = "#Key\n\n";
	EXPECT_EQ(Localize(twoEnds), twoEnds) << "only one line end is left out";
	EXPECT_EQ(Localize(nullptr), nullptr);
	EXPECT_STREQ(Localize("#"), "#");

	Localize_Free();
	const char *after = "#Key";
	EXPECT_EQ(Localize(after), after) << "nothing is left after Localize_Free";
}

TEST(LocalizeFormat, FillsPositionalAndSequentialArguments)
{
	struct Case
	{
		const char *fmt;
		std::vector<const char *> args;
		size_t size;
		const char *expected;
	};
	// "%sN" takes argument N counting from 1, and "%s" takes the next one in sequence; "%s0" is
	// not a position, so its 0 stays as text. A missing, null or out-of-range argument writes
	// nothing and a lone '%' is copied. Output stops at size - 1 characters, so size 4 keeps
	// "abc".
	const Case cases[] = {
		{"%s2 and %s1", {"A", "B"}, 64, "B and A"},
		{"%s-%s", {"A"}, 64, "A-"},
		{"%s0", {"A"}, 64, "A0"},
		{"abcdef", {}, 4, "abc"},
		{"%s %s %s", {"A", "B", "C"}, 64, "A B C"},
		{"%s1 %s %s", {"A", "B"}, 64, "A A B"},  // positions leave the sequence alone
		{"%s9|%s", {"A", nullptr}, 64, "|A"},
		{"%s2|%s2", {"A", nullptr}, 64, "|"},
		{"%s1%s2", {"", "B"}, 64, "B"},
		{"100% sure %", {}, 64, "100% sure %"},
		{"%s", {"long argument"}, 5, "long"},
		{"", {"A"}, 64, ""},
		{nullptr, {"A"}, 64, ""},
		{"%s", {"A"}, 1, ""},
	};
	for (const Case &c : cases)
	{
		char dst[64];
		// Filling with 'Z' makes a missing terminator show up in the STREQ.
		memset(dst, 'Z', sizeof(dst));
		std::vector<const char *> args = c.args;
		const size_t written = Localize_Format(dst, c.size, c.fmt, args.data(), static_cast<int>(args.size()));
		EXPECT_STREQ(dst, c.expected) << "format \"" << (c.fmt ? c.fmt : "(null)") << "\"";
		EXPECT_EQ(written, strlen(c.expected)) << "format \"" << (c.fmt ? c.fmt : "(null)") << "\"";
	}

	char untouched[4] = "xyz";
	// A zero size writes nothing, not even a terminator, and a null destination also returns 0.
	EXPECT_EQ(Localize_Format(untouched, 0, "abc", nullptr, 0), 0u);
	EXPECT_STREQ(untouched, "xyz");
	EXPECT_EQ(Localize_Format(nullptr, 16, "abc", nullptr, 0), 0u);
}

TEST(LocalizeLineEnds, StripOneEndAndTurnReturnsIntoFeeds)
{
	struct Case
	{
		const char *in;
		const char *stripped;
		const char *converted;
	};
	// StripEndNewlineFromString drops one final '\n' or '\r', so "text\r\n" keeps its '\r'.
	// ConvertCRtoNL turns every '\r' into '\n' in place, making that same text "text\n\n", and
	// returns the buffer it was given.
	const Case cases[] = {
		{"text\n", "text", "text\n"},
		{"text\r", "text", "text\n"},
		{"text\r\n", "text\r", "text\n\n"},
		{"a\rb", "a\rb", "a\nb"},
		{"", "", ""},
		{"\n", "", "\n"},
	};
	for (const Case &c : cases)
	{
		char strip[32];
		char convert[32];
		snprintf(strip, sizeof(strip), "%s", c.in);
		snprintf(convert, sizeof(convert), "%s", c.in);
		StripEndNewlineFromString(strip);
		EXPECT_STREQ(strip, c.stripped);
		EXPECT_EQ(ConvertCRtoNL(convert), convert);
		EXPECT_STREQ(convert, c.converted);
	}
}

}  // namespace
