// menu.so loaded by the stand-in engine and driven from scenario files, each with its
// expectations inside. They run from a copy in the build tree, beside the localisation
// file, so that their screenshots stay there for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/menu/pictures.h"
#include "host/scenario/runner.h"
#include "tests/support/folders.h"

namespace {

namespace fs = std::filesystem;

fs::path Stage(const char *scenario) {
  const fs::path source = fs::path(qorv_test::SourceDir()) / "tests/menu-screens/data";
  const fs::path folder = fs::path(qorv_test::BinDir()).parent_path() / "menu-screens-shots";
  fs::create_directories(folder / "resource");
  fs::copy_file(source / "resource/valley_english.txt", folder / "resource/valley_english.txt",
                fs::copy_options::overwrite_existing);
  fs::copy_file(source / scenario, folder / scenario, fs::copy_options::overwrite_existing);
  return folder / scenario;
}

int RunScenario(const fs::path &scenario, std::string *transcript) {
  std::ostringstream out, err;
  const int code = host::scenario::RunFile(scenario.string(), out, err);
  *transcript = out.str() + err.str();
  return code;
}

TEST(MenuScenario, MainMenuKeysPopupsAndScreenshot) {
  const fs::path scenario = Stage("main_menu.scenario");
  fs::remove(scenario.parent_path() / "main_menu.png");
  std::string transcript;
  ASSERT_EQ(RunScenario(scenario, &transcript), host::scenario::kPassed) << transcript;

  std::ifstream png(scenario.parent_path() / "main_menu.png", std::ios::binary);
  ASSERT_TRUE(png) << "no screenshot";
  const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  host::MenuPicture picture;
  ASSERT_TRUE(host::DecodePicture(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), picture, nullptr));
  EXPECT_EQ(picture.width, 1920);
  EXPECT_EQ(picture.height, 1080);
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
  ASSERT_EQ(RunScenario(Stage("quit.scenario"), &transcript), host::scenario::kPassed) << transcript;
}

}  // namespace
