#include "host/core/game_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/folders.h"
#include "tests/support/temp_dir.h"

namespace {

struct GameFilesTest : ::testing::Test {
  qorv_test::TempDir temp;
  std::string base = temp.path();  // holds the game folder and, beside it, a file outside it
  std::string game = base + "/game";

  void SetUp() override {
    mkdir(game.c_str(), 0755);
    mkdir((game + "/sprites").c_str(), 0755);
    ASSERT_TRUE(qorv_test::WriteFile(game + "/sprites/hud.txt", "hud"));
    ASSERT_TRUE(qorv_test::WriteFile(base + "/secret.txt", "secret"));
    symlink((base + "/secret.txt").c_str(), (game + "/escape.txt").c_str());
    symlink(base.c_str(), (game + "/up").c_str());
  }
};

TEST_F(GameFilesTest, LoadsFilesInsideTheGameFolder) {
  host::GameFiles files(game);
  EXPECT_TRUE(files.Exists("sprites/hud.txt"));
  EXPECT_TRUE(files.Exists("sprites/../sprites/hud.txt") == false);
  auto data = files.Load("sprites/hud.txt");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(std::string(data->begin(), data->end()), "hud");
  EXPECT_FALSE(files.Exists("sprites"));  // a folder is not a file
  EXPECT_FALSE(files.Load("missing.txt").has_value());
}

TEST_F(GameFilesTest, RefusesEveryWayOut) {
  host::GameFiles files(game);
  const char *unsafe[] = {"/etc/passwd", "../secret.txt", "sprites/../../secret.txt", "..",
                          "escape.txt",  "up/secret.txt", "sprites\\hud.txt",         ""};
  for (const char *path : unsafe) {
    EXPECT_FALSE(files.Resolve(path).has_value()) << path;
    EXPECT_FALSE(files.Load(path).has_value()) << path;
    EXPECT_FALSE(files.Save(path, "x", 1)) << path;
  }
  // Nothing was written outside.
  auto check = host::GameFiles(base).Load("secret.txt");
  ASSERT_TRUE(check.has_value());
  EXPECT_EQ(std::string(check->begin(), check->end()), "secret");
}

TEST_F(GameFilesTest, SavesNewFilesAndReplacesOldOnes) {
  host::GameFiles files(game);
  ASSERT_TRUE(files.Save("voice_ban.dt", "abc", 3));
  ASSERT_TRUE(files.Save("voice_ban.dt", "de", 2));
  auto data = files.Load("voice_ban.dt");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(std::string(data->begin(), data->end()), "de");
  EXPECT_FALSE(files.Save("no_such_folder/x.txt", "x", 1));
}

// A save is written beside its target and takes its place only when it is whole: a save
// that cannot replace the target leaves it as it was, and no partial file behind.
TEST_F(GameFilesTest, FailedSaveLeavesTheOldFileAndNothingElse) {
  host::GameFiles files(game);
  ASSERT_TRUE(files.Save("favorite_servers.lst", "old\n", 4));
  mkdir((game + "/folder").c_str(), 0755);
  ASSERT_TRUE(qorv_test::WriteFile(game + "/folder/inside.txt", "kept"));
  EXPECT_FALSE(files.Save("folder", "new", 3));  // a folder cannot be replaced by a file
  EXPECT_EQ(qorv_test::ReadFile(game + "/folder/inside.txt"), "kept");
  EXPECT_EQ(qorv_test::ReadFile(game + "/favorite_servers.lst"), "old\n");
  size_t entries = 0;
  for (const auto &entry : std::filesystem::directory_iterator(game)) {
    EXPECT_EQ(entry.path().filename().string().rfind(".save-", 0), std::string::npos) << entry.path();
    ++entries;
  }
  EXPECT_EQ(entries, 5u);  // sprites, escape.txt, up, favorite_servers.lst and folder
}

TEST_F(GameFilesTest, NoRootRefusesEverything) {
  host::GameFiles files;
  EXPECT_FALSE(files.Exists("sprites/hud.txt"));
  host::GameFiles missing(base + "/does-not-exist");
  EXPECT_FALSE(missing.Resolve("a.txt").has_value());
}

}  // namespace
