// The stand-in engine's game data behind the menu's game screens: files listed by a
// pattern, save comment records, the killsave command, installed games and the pictures
// scenarios make.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "host/menu/game_folder.h"
#include "host/menu/installed_games.h"
#include "host/menu/pictures.h"
#include "host/menu/saves.h"
#include "host/menu/solid_picture.h"
#include "tests/menu-games/games_fixture.h"

namespace menu_test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class GameDataTest : public GamesFixture {
 protected:
  // count starts at -1, so a call that never sets it gives an empty list and no names are read.
  std::vector<std::string> list(const char *pattern) {
    int count = -1;
    char **names = host::MenuEngineFuncs().pfnGetFilesList(pattern, &count, 1);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(names[i]);
    return out;
  }
};

TEST_F(GameDataTest, FilesAndFoldersMatchTheLastComponentSortedByName) {
  // Mixed case, a nested save, a file without an extension and a model folder holding only a text
  // file.
  for (const char *path : {"save/b.sav", "save/a.sav", "save/C.SAV", "save/c.sav.bak", "save/sub/deep.sav",
                           "logos/x.png", "logos/y", "models/player/m/m.mdl", "models/player/p/readme.txt"}) {
    file(path, "");
  }
  // A file put straight into the engine's file set, not written through WriteGameFile, is listed
  // along with the others.
  host::Engine().files.Put("save/memory.sav", "");
  struct Case {
    const char *pattern;
    std::vector<std::string> names;
  };
  // Matching is case-sensitive, so C.SAV misses *.sav. A * never crosses a slash, so save/sub is
  // listed but not its save, and folders are listed by name. Names sort by byte, which puts upper
  // case first, and no pattern reaches above the root.
  const Case cases[] = {
      {"save/*.sav", {"save/a.sav", "save/b.sav", "save/memory.sav"}},
      {"save/*", {"save/C.SAV", "save/a.sav", "save/b.sav", "save/c.sav.bak", "save/memory.sav", "save/sub"}},
      {"save/*a*", {"save/a.sav", "save/b.sav", "save/c.sav.bak", "save/memory.sav"}},
      {"save/a.sav", {"save/a.sav"}},
      {"logos/*.*", {"logos/x.png"}},
      {"models/player/*", {"models/player/m", "models/player/p"}},
      {"*s", {"logos", "models"}},
      {"s*/a.sav", {}},
      {"nothing/*", {}},
      {"../*", {}},
  };
  for (const Case &c : cases) EXPECT_THAT(list(c.pattern), ElementsAreArray(c.names)) << c.pattern;
}

TEST_F(GameDataTest, TheListingStaysUntilTheNextCall) {
  file("save/a.sav", "");
  int count = 0;
  // The returned array belongs to the engine and stays valid only until the next listing call, so
  // first[0] is read before that call.
  char **first = host::MenuEngineFuncs().pfnGetFilesList("save/*", &count, 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(first[0], "save/a.sav");
  int none = -1;
  // A pattern that matches nothing returns null and sets the count to zero.
  EXPECT_EQ(host::MenuEngineFuncs().pfnGetFilesList("empty/*", &none, 0), nullptr);
  EXPECT_EQ(none, 0);
}

TEST_F(GameDataTest, ASaveRecordIsTheFilesFirst256Bytes) {
  save_game("one", "valley01", "2024-05-01", "10:00");
  // 255 bytes is one short of a record, so it fails just as a missing file does; the 300-byte file
  // yields its first 256 bytes only.
  file("save/short.sav", std::string(255, 'x'));
  file("save/long.sav", std::string(300, 'y'));
  char record[256];
  std::memset(record, 0, sizeof record);
  EXPECT_EQ(host::MenuEngineFuncs().pfnGetSaveComment("save/short.sav", record), 0);
  EXPECT_EQ(host::MenuEngineFuncs().pfnGetSaveComment("save/missing.sav", record), 0);
  EXPECT_EQ(host::MenuEngineFuncs().pfnGetSaveComment("save/long.sav", record), 1);
  EXPECT_EQ(std::string(record, 256), std::string(256, 'y'));
  ASSERT_EQ(host::MenuEngineFuncs().pfnGetSaveComment("save/one.sav", record), 1);
  // The comment fills the first 64 bytes, padded with spaces to 63 and ended by a NUL; the date
  // text starts at offset 64 and the time at offset 80.
  EXPECT_EQ(std::string(record, 63), "valley01" + std::string(55, ' '));
  EXPECT_EQ(record[63], '\0');
  EXPECT_STREQ(record + 64, "2024-05-01");
  EXPECT_STREQ(record + 80, "10:00");
  // Texts that cannot fit are refused: a 64-character comment leaves no byte for its NUL, nor does
  // a 16-character date in the 16 bytes before the time.
  EXPECT_FALSE(host::MakeSaveRecord(std::string(64, 'c'), "d", "t"));
  EXPECT_FALSE(host::MakeSaveRecord("c", "0123456789abcdef", "t"));
}

TEST_F(GameDataTest, KillsaveRemovesTheNamedSaveAndNothingOutsideTheSaveFolder) {
  save_game("gone", "c", "d", "t");
  save_game("kept", "c", "d", "t");
  file("x.sav", "outside");
  file("save/sub/y.sav", "deeper");
  // Only the plain name is deleted. A path to the parent folder, a path into a subfolder and a
  // missing argument delete nothing, though the parent path still reaches the command as its
  // argument.
  host::Engine().commands.Execute("killsave gone; killsave ../x; killsave sub/y; killsave");
  EXPECT_FALSE(exists("save/gone.sav"));
  EXPECT_TRUE(exists("save/kept.sav"));
  EXPECT_TRUE(exists("x.sav"));
  EXPECT_TRUE(exists("save/sub/y.sav"));
  EXPECT_TRUE(console_has("cmd: killsave [../x]"));
}

TEST_F(GameDataTest, InstalledGamesFollowTheRunningGame) {
  ui_gameinfo2_s &added = host::AddInstalledGame();
  std::snprintf(added.gamefolder, sizeof added.gamefolder, "%s", "hills");
  const ui_extendedfuncs_s &ext = host::MenuExtendedFuncs();
  // Only record version 2 is served: index 0 is the running game and 1 the added one. An index
  // past the end, a negative index or version 1 gives null.
  ASSERT_NE(ext.pfnGetModInfo(2, 0), nullptr);
  EXPECT_STREQ(ext.pfnGetModInfo(2, 0)->gamefolder, "valley");
  EXPECT_STREQ(ext.pfnGetModInfo(2, 1)->gamefolder, "hills");
  EXPECT_EQ(ext.pfnGetModInfo(2, 1)->record_version, 2);
  EXPECT_EQ(ext.pfnGetModInfo(2, 2), nullptr);
  EXPECT_EQ(ext.pfnGetModInfo(2, -1), nullptr);
  EXPECT_EQ(ext.pfnGetModInfo(1, 0), nullptr);
  // The count includes the running game.
  EXPECT_EQ(ext.pfnGetModInfoCount(), 2);
}

TEST_F(GameDataTest, SolidPicturesDecodeToTheirColour) {
  for (const char *path : {"a.bmp", "b.PNG", "c.BMP"}) {
    SCOPED_TRACE(path);
    // Five by three pixels of one colour; the extension's case does not matter.
    const auto bytes = host::SolidPicture(path, 5, 3, 10, 20, 30);
    ASSERT_TRUE(bytes);
    host::MenuPicture decoded;
    ASSERT_TRUE(host::DecodePicture(bytes->data(), bytes->size(), decoded, nullptr));
    EXPECT_EQ(decoded.width, 5);
    EXPECT_EQ(decoded.height, 3);
    // The last pixel holds the colour with full alpha.
    EXPECT_THAT(std::vector<uint8_t>(decoded.rgba.end() - 4, decoded.rgba.end()), ElementsAre(10, 20, 30, 255));
  }
  // An unknown extension or a zero width gives no bytes.
  EXPECT_FALSE(host::SolidPicture("a.jpeg", 5, 3, 1, 2, 3));
  EXPECT_FALSE(host::SolidPicture("a.png", 0, 3, 1, 2, 3));
}

TEST_F(GameDataTest, FilesAreWrittenOnlyInsideTheGameFolder) {
  // Folders missing on the way are created.
  EXPECT_TRUE(host::WriteGameFile("a/b/c.txt", "x", 1));
  EXPECT_TRUE(exists("a/b/c.txt"));
  // A path is refused whether it climbs out directly, is absolute or climbs out through a folder.
  EXPECT_FALSE(host::WriteGameFile("../outside.txt", "x", 1));
  EXPECT_FALSE(host::WriteGameFile("/tmp/outside.txt", "x", 1));
  EXPECT_FALSE(host::WriteGameFile("a/../../outside.txt", "x", 1));
}

}  // namespace
}  // namespace menu_test
