// menu.so loaded by the stand-in engine and driven from scenario files, each with its
// expectations inside. They run from a copy in the build tree, beside the localisation
// file, so that their screenshots stay there for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/core/engine.h"
#include "tests/support/scenario_stops.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/staged_scenario.h"

namespace {

// Each runs beside the localisation file its texts come from and the keyboard screen's
// lists.
qorv_test::StagedScenario Stage(const char *scenario) {
  return qorv_test::StagedScenario("tests/menu-screens/data", scenario, "menu-screens-shots",
                                   {"resource/valley_english.txt", "gfx/shell/kb_act.lst", "gfx/shell/kb_def.lst"});
}

TEST(MenuScenario, MainMenuKeysPopupsAndScreenshot) {
  const host::Picture picture = Stage("main_menu.scenario").RunForShot("main_menu.png", 1920, 1080);
  ASSERT_EQ(picture.rgba.size(), 1920u * 1080u * 4u);
  // The logo sits in the bottom-right corner, its corner at (1904, 1036): some of its
  // pixels differ from the background there.
  int logo = 0;
  for (int y = 900; y < 1036; ++y) {
    for (int x = 1750; x < 1904; ++x) {
      const uint8_t *p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
      logo += p[0] != 26 || p[1] != 26 || p[2] != 26;
    }
  }
  EXPECT_GT(logo, 500) << "no logo in the corner";
}

TEST(MenuScenario, QuitThroughTheQuestion) {
  std::string transcript;
  ASSERT_EQ(Stage("quit.scenario").Run(&transcript), host::scenario::kPassed) << transcript;
}

}  // namespace

// Options and every settings screen behind it, and the test screen, each with a value
// changed and a screenshot at two sizes checked inside the scenario. Neither Options nor
// Test answers that it is missing any more.
TEST(MenuScenario, OptionsAndEverySettingsScreen) {
  std::string transcript;
  ASSERT_EQ(Stage("settings.scenario").Run(&transcript), host::scenario::kPassed) << transcript;
  EXPECT_FALSE(host::Engine().console.Contains("#Tavrun_GameMenu_Options is not implemented yet"));
  EXPECT_FALSE(host::Engine().console.Contains("Test is not implemented yet"));
  EXPECT_TRUE(host::Engine().console.Contains("cmd: bind [x] [+forward]"));
}

// The server browsers and create server, each with screenshots at two sizes checked inside
// the scenario. It runs from a folder of its own, emptied first: it writes the favourites
// and the map list there and expects them as they come from this run alone.
TEST(MenuScenario, ServerBrowsersFavouritesJoinAndCreateServer) {
  std::filesystem::remove_all(std::filesystem::path(qorv_test::BinDir()).parent_path() / "menu-servers-shots");
  const qorv_test::StagedScenario scenario("tests/menu-screens/data", "servers.scenario", "menu-servers-shots",
                                           {"resource/valley_english.txt"});
  std::string transcript;
  ASSERT_EQ(scenario.Run(&transcript), host::scenario::kPassed) << transcript;
  EXPECT_FALSE(host::Engine().console.Contains("Internet servers is not implemented yet"));
  EXPECT_FALSE(host::Engine().console.Contains("LAN servers is not implemented yet"));
}

// The verbs of the servers and the menu's files refuse what they cannot do and say what
// they found.
TEST(MenuScenario, ServerAndFileVerbsSayWhatIsWrong) {
  struct Case {
    const char *line;
    int status;
    const char *message;
  };
  const Case cases[] = {
      {"expect menu-file saved.txt \"x\"", 1, "1: no file \"saved.txt\""},
      {"menu file saved.txt \"ab\"\nexpect menu-file saved.txt \"abc\"", 1,
       "2: \"saved.txt\" holds \"ab\", expected \"abc\""},
      {"menu file saved.txt \"ab\"\nexpect menu-file saved.txt none", 1, "2: \"saved.txt\" is there"},
      {"menu file ../outside.txt \"x\"", 2, "1: \"../outside.txt\" is not a path inside the game folder"},
      {"menu fail COM_LoadFile on", 2, "1: "},
      {"menu servers internet 50001 1", 2, "1: the count must be between 0 and 50000"},
      {"menu server moon 1.2.3.4:1 \"\\\\host\\\\x\" 10", 2, "1: "},
      {"menu server lan 1.2.3.4:99999 \"\" 10", 2, "1: no address \"1.2.3.4:99999\""},
  };
  for (const Case &c : cases) qorv_test::ExpectTextStops(std::string(c.line) + "\n", c.status, c.message);
  // A file written into folders that are made for it, and files that are not there.
  const qorv_test::TempDir temp;
  const std::string path = temp / "t.scenario";
  ASSERT_TRUE(qorv_test::WriteFile(path,
                                   "menu file sub/dir/saved.txt \"x\\n\"\n"
                                   "expect menu-file sub/dir/saved.txt \"x\\n\"\n"
                                   "expect menu-file saved.txt none\n"));
  const qorv_test::RunResult result = qorv_test::RunHost(path);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(qorv_test::ReadFile(temp / "sub/dir/saved.txt"), "x\n");
}

// The pixel count of a rectangle says what it found; the new verbs refuse what they cannot do.
TEST(MenuScenario, PixelCountsAndButtonRecordsSayWhatIsWrong) {
  // At 320 x 200 the main menu leaves the top-left cell to the background (26 26 26).
  const std::string start = "menu screen 320 200\nload menu\nmenu show\nmenu redraw\n";
  struct Case {
    const char *line;
    int status;
    const char *message;
  };
  const Case cases[] = {
      {"expect menu-pixels 0 0 10 10 26 26 26 101", 1,
       "5: 100 pixels of (26 26 26) in the rectangle, expected at least 101"},
      {"expect menu-pixels 0 0 10 10 26 26 26 0 50", 1,
       "5: 100 pixels of (26 26 26) in the rectangle, expected 0 to 50"},
      {"expect menu-pixels 315 0 10 10 26 26 26 1", 1,
       "5: the rectangle (315 0 10 10) is not inside the 320x200 screen"},
      {"expect menu-pixels 0 0 10 10 26 26 26 5 4", 2, "5: MIN must be at least 0 and MAX at least MIN"},
      {"menu button in_mlook sideways", 2, "5: "},
  };
  for (const Case &c : cases) qorv_test::ExpectTextStops(start + c.line + "\n", c.status, c.message);
}
