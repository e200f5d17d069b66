// The localisation table built from the engine's resource files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "menu/ui/logger.h"
#include "menu/ui/strings.h"
#include "host/core/engine.h"
#include "host/menu/menu_engine.h"
#include "tests/menu/host_binding.h"

using menu::Strings;
using menu_test::HostBinding;
using testing::HasSubstr;

namespace {

// The files the engine handed out and what the variable slot was given, in order.
std::vector<std::string> g_loaded;
// g_loaded holds only the paths the loader found, because missing files return null and are not
// recorded.
std::vector<std::string> g_registered;  // "NAME=VALUE FLAGS"

uint8_t *LoadFileTap(const char *path, int *length) {
  uint8_t *data = host::MenuEngineFuncs().COM_LoadFile(path, length);
  if (data != nullptr) g_loaded.emplace_back(path);
  return data;
}

// The tap records "name=value flags" before forwarding, so registration can be checked without
// reading the variable back.
cvar_t *RegisterVariableTap(const char *name, const char *value, int flags) {
  g_registered.push_back(std::string(name) + "=" + value + " " + std::to_string(flags));
  return host::MenuEngineFuncs().pfnRegisterVariable(name, value, flags);
}

void Put(const std::string &path, const std::string &text) { host::Engine().files.Put(path, text); }
std::string Console() { return host::Engine().console.Text(); }

// The given pairs are wrapped in the lang { Language ... Tokens { ... } } block that a resource
// file is expected to have.
std::string lang_file(const std::string &pairs) {
  return "// resource\nlang\n{\n\"Language\" \"English\"\n\"Tokens\"\n{\n" + pairs + "}\n}\n";
}

// A UTF-16LE BOM (FF FE) is written, then each code unit low byte first. For example, U+041F
// becomes 1F 04.
std::string utf16le_with_bom(const std::u16string &text) {
  std::string out = "\xFF\xFE";
  for (const char16_t unit : text) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

class StringsTest : public testing::Test {
 protected:
  // The taps are swapped in through Rebind. `developer` 2 makes trace lines visible. The logger
  // and the Strings table are reset, so each test builds the table afresh on its first get.
  void SetUp() override {
    ui_enginefuncs_s funcs = host::MenuEngineFuncs();
    funcs.COM_LoadFile = LoadFileTap;
    funcs.pfnRegisterVariable = RegisterVariableTap;
    HostBinding::Rebind(funcs);
    host::Engine().cvars.Set("developer", "2");
    host::Engine().cvars.FullSet("ui_language", "english", 0);
    menu::log::reset_for_tests();
    menu::log::init_console_logger();
    Strings::reset_for_tests();
  }
  HostBinding engine_;
};

}  // namespace

TEST_F(StringsTest, Utf16WithBomGivesTheSameTableAsUtf8) {
  const std::u16string text =
      u"lang { Language English Tokens { \"Greeting\" \"Привет, мир ✓\" \"Quit\" \"Выход\\nсейчас\" } }";
  const std::string utf8 =
      "lang { Language English Tokens { \"Greeting\" \"Привет, мир ✓\" "
      "\"Quit\" \"Выход\\nсейчас\" } }";
  Strings from16, from8, from8bom;
  // The UTF-16 text, the plain UTF-8 text and the UTF-8 text with a BOM must all give the same
  // two-entry table. The \n escape in the Quit value becomes a real newline.
  from16.parse_file(Strings::decode(utf16le_with_bom(text)), "a");
  from8.parse_file(Strings::decode(utf8), "b");
  from8bom.parse_file(Strings::decode("\xEF\xBB\xBF" + utf8), "c");
  ASSERT_EQ(from8.size(), 2u);
  for (const Strings *table : {&from16, &from8bom}) {
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ(*table->find("Greeting"), *from8.find("Greeting"));
    EXPECT_EQ(*table->find("Quit"), "Выход\nсейчас");
  }
}

TEST_F(StringsTest, DecodesEveryByteOrderMark) {
  // FE FF marks big-endian UTF-16. The pair D83D DE00 joins into U+1F600, which is written as F0
  // 9F 98 80.
  EXPECT_EQ(Strings::decode(std::string("\xFE\xFF\x00\x41\xD8\x3D\xDE\x00", 8)), "A\xF0\x9F\x98\x80");
  // 00 00 FE FF marks big-endian UTF-32, so 00 00 00 42 decodes to 'B'.
  EXPECT_EQ(Strings::decode(std::string("\x00\x00\xFE\xFF\x00\x00\x00\x42", 8)), "B");
  // FF FE 00 00 is read as little-endian UTF-32, not UTF-16. Its second unit, 0xD800, is a
  // surrogate and becomes U+FFFD.
  EXPECT_EQ(Strings::decode(std::string("\xFF\xFE\x00\x00\x43\x00\x00\x00\x00\xD8\x00\x00", 12)), "C\xEF\xBF\xBD");
  // An unpaired surrogate becomes U+FFFD; a trailing odd byte is ignored.
  EXPECT_EQ(Strings::decode(std::string("\xFF\xFE\x00\xDC\x44\x00\x45", 7)),
            "\xEF\xBF\xBD"
            "D");
  // Without a BOM the text is read as UTF-8, and the stray FF byte becomes U+FFFD.
  EXPECT_EQ(Strings::decode("plain\xFF"), "plain\xEF\xBF\xBD");
}

TEST_F(StringsTest, GameFolderOverridesTheBaseFoldersInOrder) {
  Put("resource/tavrun_english.txt",
      lang_file("\"Tavrun_GameMenu_Quit\" \"Quit (base)\"\n\"OnlyBase\" \"base\"\n\"Shared\" \"tavrun\"\n"));
  Put("resource/dravin_english.txt", lang_file("\"Shared\" \"dravin\"\n"));
  Put("resource/valley_english.txt", lang_file("\"Tavrun_GameMenu_Quit\" \"Leave the valley\"\n"));
  // Files are read in the order tavrun, dravin, then the game folder valley, and later files
  // override earlier ones. So Quit comes from valley and Shared from dravin, while OnlyBase
  // survives from tavrun.
  EXPECT_EQ(Strings::get("#Tavrun_GameMenu_Quit"), "Leave the valley");
  EXPECT_EQ(Strings::get("#OnlyBase"), "base");
  EXPECT_EQ(Strings::get("#Shared"), "dravin");
  // A key without '#' is returned as it is, and a '#' key missing from the table is returned with
  // its '#'.
  EXPECT_EQ(Strings::get("Options"), "Options");
  EXPECT_EQ(Strings::get("#Missing_Key"), "#Missing_Key");

  EXPECT_THAT(g_loaded, testing::ElementsAre("resource/tavrun_english.txt", "resource/dravin_english.txt",
                                             "resource/valley_english.txt"));
  const auto &cmds = host::MenuHost().commands;
  ASSERT_FALSE(cmds.empty());
  // Building the table first issues an exec of sorvel.cfg as the first host command. The test
  // expects it to run at once.
  EXPECT_EQ(cmds[0], "now exec sorvel.cfg\n") << "run at once";
  EXPECT_THAT(Console(), HasSubstr("[^6TRACE ^7menu::strings] load strings for language \"english\"\n"));
  // The missing moreld file is logged as an error, and loading goes on with the other files.
  EXPECT_THAT(Console(), HasSubstr("[^1ERROR ^7menu::strings] failed to open resource/moreld_english.txt\n"));
}

TEST_F(StringsTest, GameFolderNamedLikeABaseFolderIsReadOnceLast) {
  // The game folder is named like a base folder. Since no file is Put, every attempted path is
  // logged as a failure, and those log lines give the read order.
  std::snprintf(host::MenuHost().game.gamefolder, sizeof host::MenuHost().game.gamefolder, "%s", "moreld");
  Strings::get("x");
  std::vector<std::string> opened;
  for (const auto &line : host::Engine().console.Lines()) {
    const auto at = line.find("resource/");
    // The path is cut from "resource/" to the end of ".txt" in each console line.
    if (at != std::string::npos) opened.push_back(line.substr(at, line.find(".txt") + 4 - at));
  }
  EXPECT_THAT(opened, testing::ElementsAre("resource/tavrun_english.txt", "resource/sorvel_english.txt",
                                           "resource/dravin_english.txt", "resource/moreld_english.txt"));
}

TEST_F(StringsTest, MissingClosingBraceIsLoggedAndEarlierPairsKept) {
  Put("resource/valley_english.txt", "lang { Language English Tokens { \"First\" \"one\" \"Second\" \"two\" }");
  // Pairs read before the unexpected end stay in the table, even though the parse fails with
  // UnexpectedEnd.
  EXPECT_EQ(Strings::get("#First"), "one");
  EXPECT_EQ(Strings::get("#Second"), "two");
  EXPECT_THAT(Console(), HasSubstr("[^1ERROR ^7menu::strings] failed to parse "
                                   "resource/valley_english.txt, UnexpectedEnd\n"));
  EXPECT_EQ(host::Engine().file_buffers.Open(), 0u);
  // Each found file is freed once, and no buffer is left open after a failed parse.
  EXPECT_EQ(engine_.count("COM_FreeFile"), g_loaded.size()) << "every file handed out is given back";
}

TEST_F(StringsTest, ValuesAreUnescapedAndEmptyOnesDropped) {
  Put("resource/valley_english.txt",
      lang_file("\"Two\" \"line\\none\"\n\"Slash\" \"a\\\\b\\q\"\n\"Lone\" \"\\\\\"\n\"Single\" \\\n\"Empty\" \"\"\n"
                "Bare word\n"));
  EXPECT_EQ(Strings::get("#Two"), "line\none");
  EXPECT_EQ(Strings::get("#Slash"), "a\\b\\q");
  EXPECT_EQ(Strings::get("#Lone"), "\\");
  // A bare backslash as the value, or an empty quoted value, leaves the key unset. An unquoted
  // pair such as Bare word is still accepted.
  EXPECT_EQ(Strings::get("#Single"), "#Single");
  EXPECT_EQ(Strings::get("#Empty"), "#Empty");
  EXPECT_EQ(Strings::get("Bare"), "word");
}

TEST_F(StringsTest, OtherLanguageKeepsEnglishForKeysItLacks) {
  host::Engine().cvars.Set("ui_language", "russian");
  Put("resource/valley_english.txt", lang_file("\"Play\" \"Play\"\n\"Quit\" \"Quit\"\n"));
  Put("resource/valley_russian.txt", lang_file("\"Play\" \"Играть\"\n"));
  // The Russian table is laid over the English one, so Play is translated while Quit keeps its
  // English text.
  EXPECT_EQ(Strings::get("#Play"), "Играть");
  EXPECT_EQ(Strings::get("#Quit"), "Quit");
}

TEST_F(StringsTest, OverlongLanguageNameLeavesTheEnglishTable) {
  // With a 200-character language name, only the English table is loaded.
  host::Engine().cvars.Set("ui_language", std::string(200, 'x').c_str());
  Put("resource/valley_english.txt", lang_file("\"Play\" \"Play\"\n"));
  EXPECT_EQ(Strings::get("#Play"), "Play");
}

TEST_F(StringsTest, LanguageVariableIsRegisteredArchived) {
  menu::register_ui_language();
  // ui_language is registered with the value english and flags 1.
  EXPECT_EQ(g_registered, std::vector<std::string>{"ui_language=english 1"});
}

TEST_F(StringsTest, NestedCreationStops) {
  // An engine that answers the start-up command by asking for a text again.
  host::Engine().commands.Add("exec", [] { Strings::get("#Again"); }, "");
  EXPECT_DEATH(Strings::get("#First"), "string table is being created already");
}
