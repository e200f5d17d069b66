// menu.so loaded by the stand-in engine and driven from the game screens' scenario: saved
// games, change game and the multiplayer settings, with screenshots checked inside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/core/engine.h"
#include "tests/support/folders.h"
#include "tests/support/staged_scenario.h"

namespace {

TEST(MenuGamesScenario, LoadSaveChangeGameAndMultiplayer) {
  namespace fs = std::filesystem;
  const qorv_test::StagedScenario staged("tests/menu-games/data", "games.scenario", "menu-games-shots",
                                         {"resource/moreld_english.txt"});
  // The screens' own texts, and a save folder as the scenario makes it, nothing left over.
  fs::copy_file(fs::path(qorv_test::SourceDir()) / "tests/menu-screens/data/resource/valley_english.txt",
                staged.folder / "resource/valley_english.txt", fs::copy_options::overwrite_existing);
  fs::remove_all(staged.folder / "save");
  std::string transcript;
  ASSERT_EQ(staged.Run(&transcript), host::scenario::kPassed) << transcript;
  EXPECT_FALSE(host::Engine().console.Contains("is not implemented yet")) << transcript;
}

}  // namespace
