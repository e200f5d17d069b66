// The localisation table built from the engine's resource files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "menu/ui/logger.h"
#include "menu/ui/strings.h"
#include "tests/menu/fake_engine.h"

using menu::Strings;
using menu_test::FakeEngine;
using testing::HasSubstr;

namespace {

std::string lang_file(const std::string &pairs) {
  return "// resource\nlang\n{\n\"Language\" \"English\"\n\"Tokens\"\n{\n" + pairs + "}\n}\n";
}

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
  void SetUp() override {
    engine_.cvars["developer"] = "2";
    engine_.cvars["ui_language"] = "english";
    menu::log::reset_for_tests();
    menu::log::init_console_logger();
    Strings::reset_for_tests();
  }
  FakeEngine engine_;
};

}  // namespace

TEST_F(StringsTest, Utf16WithBomGivesTheSameTableAsUtf8) {
  const std::u16string text =
      u"lang { Language English Tokens { \"Greeting\" \"Привет, мир ✓\" \"Quit\" \"Выход\\nсейчас\" } }";
  const std::string utf8 = "lang { Language English Tokens { \"Greeting\" \"Привет, мир ✓\" "
                           "\"Quit\" \"Выход\\nсейчас\" } }";
  Strings from16, from8, from8bom;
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
  EXPECT_EQ(Strings::decode(std::string("\xFE\xFF\x00\x41\xD8\x3D\xDE\x00", 8)), "A\xF0\x9F\x98\x80");
  EXPECT_EQ(Strings::decode(std::string("\x00\x00\xFE\xFF\x00\x00\x00\x42", 8)), "B");
  EXPECT_EQ(Strings::decode(std::string("\xFF\xFE\x00\x00\x43\x00\x00\x00\x00\xD8\x00\x00", 12)),
            "C\xEF\xBF\xBD");
  // An unpaired surrogate becomes U+FFFD; a trailing odd byte is ignored.
  EXPECT_EQ(Strings::decode(std::string("\xFF\xFE\x00\xDC\x44\x00\x45", 7)), "\xEF\xBF\xBD" "D");
  EXPECT_EQ(Strings::decode("plain\xFF"), "plain\xEF\xBF\xBD");
}

TEST_F(StringsTest, GameFolderOverridesTheBaseFoldersInOrder) {
  engine_.files["resource/tavrun_english.txt"] =
      lang_file("\"Tavrun_GameMenu_Quit\" \"Quit (base)\"\n\"OnlyBase\" \"base\"\n\"Shared\" \"tavrun\"\n");
  engine_.files["resource/dravin_english.txt"] = lang_file("\"Shared\" \"dravin\"\n");
  engine_.files["resource/valley_english.txt"] = lang_file("\"Tavrun_GameMenu_Quit\" \"Leave the valley\"\n");
  EXPECT_EQ(Strings::get("#Tavrun_GameMenu_Quit"), "Leave the valley");
  EXPECT_EQ(Strings::get("#OnlyBase"), "base");
  EXPECT_EQ(Strings::get("#Shared"), "dravin");
  EXPECT_EQ(Strings::get("Options"), "Options");
  EXPECT_EQ(Strings::get("#Missing_Key"), "#Missing_Key");

  std::vector<std::string> loaded;
  for (const auto &call : engine_.calls_named("COM_LoadFile")) loaded.push_back(call.text);
  EXPECT_THAT(loaded, testing::ElementsAre("resource/tavrun_english.txt", "resource/dravin_english.txt",
                                           "resource/valley_english.txt"));
  const auto cmds = engine_.calls_named("pfnClientCmd");
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds[0].text, "exec sorvel.cfg\n");
  EXPECT_EQ(cmds[0].args[0], 1);
  EXPECT_THAT(engine_.console, HasSubstr("[^6TRACE ^7menu::strings] load strings for language \"english\"\n"));
  EXPECT_THAT(engine_.console,
              HasSubstr("[^1ERROR ^7menu::strings] failed to open resource/moreld_english.txt\n"));
}

TEST_F(StringsTest, GameFolderNamedLikeABaseFolderIsReadOnceLast) {
  std::snprintf(engine_.game.gamefolder, sizeof engine_.game.gamefolder, "%s", "moreld");
  Strings::get("x");
  std::vector<std::string> opened;
  for (const auto &line : engine_.console_lines) {
    const auto at = line.find("resource/");
    if (at != std::string::npos) opened.push_back(line.substr(at, line.find(".txt") + 4 - at));
  }
  EXPECT_THAT(opened, testing::ElementsAre("resource/tavrun_english.txt", "resource/sorvel_english.txt",
                                           "resource/dravin_english.txt", "resource/moreld_english.txt"));
}

TEST_F(StringsTest, MissingClosingBraceIsLoggedAndEarlierPairsKept) {
  engine_.files["resource/valley_english.txt"] =
      "lang { Language English Tokens { \"First\" \"one\" \"Second\" \"two\" }";
  EXPECT_EQ(Strings::get("#First"), "one");
  EXPECT_EQ(Strings::get("#Second"), "two");
  EXPECT_THAT(engine_.console, HasSubstr("[^1ERROR ^7menu::strings] failed to parse "
                                         "resource/valley_english.txt, UnexpectedEnd\n"));
  EXPECT_EQ(engine_.count("COM_FreeFile"), engine_.count("COM_LoadFile"));
}

TEST_F(StringsTest, ValuesAreUnescapedAndEmptyOnesDropped) {
  engine_.files["resource/valley_english.txt"] = lang_file(
      "\"Two\" \"line\\none\"\n\"Slash\" \"a\\\\b\\q\"\n\"Lone\" \"\\\\\"\n\"Single\" \\\n\"Empty\" \"\"\n"
      "Bare word\n");
  EXPECT_EQ(Strings::get("#Two"), "line\none");
  EXPECT_EQ(Strings::get("#Slash"), "a\\b\\q");
  EXPECT_EQ(Strings::get("#Lone"), "\\");
  EXPECT_EQ(Strings::get("#Single"), "#Single");
  EXPECT_EQ(Strings::get("#Empty"), "#Empty");
  EXPECT_EQ(Strings::get("Bare"), "word");
}

TEST_F(StringsTest, OtherLanguageKeepsEnglishForKeysItLacks) {
  engine_.cvars["ui_language"] = "russian";
  engine_.files["resource/valley_english.txt"] = lang_file("\"Play\" \"Play\"\n\"Quit\" \"Quit\"\n");
  engine_.files["resource/valley_russian.txt"] = lang_file("\"Play\" \"Играть\"\n");
  EXPECT_EQ(Strings::get("#Play"), "Играть");
  EXPECT_EQ(Strings::get("#Quit"), "Quit");
}

TEST_F(StringsTest, OverlongLanguageNameLeavesTheEnglishTable) {
  engine_.cvars["ui_language"] = std::string(200, 'x');
  engine_.files["resource/valley_english.txt"] = lang_file("\"Play\" \"Play\"\n");
  EXPECT_EQ(Strings::get("#Play"), "Play");
}

TEST_F(StringsTest, LanguageVariableIsRegisteredArchived) {
  menu::register_ui_language();
  const auto calls = engine_.calls_named("pfnRegisterVariable");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "ui_language=english");
  EXPECT_EQ(calls[0].args[0], 1);
}

TEST_F(StringsTest, NestedCreationStops) {
  // An engine that answers the start-up command by asking for a text again.
  engine_.on_client_cmd = [](int, const char *) { Strings::get("#Again"); };
  EXPECT_DEATH(Strings::get("#First"), "string table is being created already");
}
