// menu.so loaded by the stand-in engine and driven from scenario files, each with its
// expectations inside. They run from a copy in the build tree, beside the localisation
// file, so that their screenshots stay there for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/staged_scenario.h"

namespace {

// Each runs beside the localisation file its texts come from.
qorv_test::StagedScenario Stage(const char *scenario) {
  return qorv_test::StagedScenario("tests/menu-screens/data", scenario, "menu-screens-shots",
                                   {"resource/valley_english.txt"});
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
