// The material table read from "sound/materials.txt", the lookups the engine makes
// through the client, and the footsteps the floor's material picks.
#include "tests/pm-shared/pmove_fixture.h"

#include <string>

#include "host/core/engine.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

// Comments, a digit-led line, mixed case, leading blanks, a 20-character name and a
// last line without a line end.
const char kMaterials[] =
    "// materials of the test map\n"
    "/M commented\n"
    "7 seven\n"
    "\n"
    "   M metalgrate\n"
    "m metal\n"
    "G grate\n"
    "v Duct\n"
    "D dirtfloor\n"
    "t abcdefghijklmnopqrst\n"
    "X lastline";

class MaterialsTest : public PmoveTest {
 protected:
  void SetUp() override {
    host::Engine().files.Put("sound/materials.txt", kMaterials);
    PmoveTest::SetUp();
  }

  char Type(const char *name) { return funcs.pClientTextureType(const_cast<char *>(name)); }

  // Stands on a floor of the given texture and asks what lies underfoot.
  void Categorize(const char *texture) {
    Fresh();
    Floor(texture);
    StandAt(0, 0);
    Run(1, 0);
    pmove = &Pm();
    PM_CatagorizeTextureType();
  }

  // Walks on a floor of the given texture at a steady speed and returns the sounds.
  std::vector<std::string> Steps(const char *texture, float speed, int commands) {
    Fresh();
    Floor(texture);
    StandAt(0, 0);
    host::ClientInput().max_speed = speed;
    Run(100, 400);
    host::ClientEngine().sounds.clear();
    Run(commands, 400);
    return Sounds();
  }
};

TEST_F(MaterialsTest, LookupsIgnoreCaseAndCompareSixteenCharacters) {
  const struct {
    const char *name;
    char type;
  } cases[] = {
      {"METALGRATE", 'M'},
      {"metalgrate", 'M'},
      {"Metal", 'M'},
      {"grate", 'G'},
      {"duct", 'V'},
      {"DIRTFLOOR", 'D'},
      {"abcdefghijklmnopqrst", 'T'},
      {"abcdefghijklmnop", 'T'},
      {"lastline", 'C'},
      {"unknown", 'C'},
      {"seven", 'C'},
      {"commented", 'C'},
      {"", 'C'},
  };
  for (const auto &c : cases) EXPECT_EQ(Type(c.name), c.type) << c.name;
  EXPECT_EQ(pm_gcTextures, 6);
  EXPECT_EQ(PM_IsThereGrassTexture(), 0);
}

TEST_F(MaterialsTest, TheTableIsSortedByNameWithoutRegardToCase) {
  for (int i = 1; i < pm_gcTextures; ++i)
    EXPECT_LT(strcasecmp(pm_grgszTextureName[i - 1], pm_grgszTextureName[i]), 0) << pm_grgszTextureName[i];
  EXPECT_STREQ(pm_grgszTextureName[0], "abcdefghijklmnop");
}

TEST_F(MaterialsTest, RunningOnADuctFloorPlaysADuctStepEveryThreeHundredMilliseconds) {
  const std::vector<std::string> sounds = Steps("duct", 151, 90);
  ASSERT_EQ(sounds.size(), 3u);
  for (const std::string &sound : sounds) {
    EXPECT_EQ(sound.substr(0, 14), "player/pl_duct");
    EXPECT_NE(sound.find(".wav 0.7 channel 4 attenuation 0.8 flags 0 pitch 100"), std::string::npos) << sound;
  }
  EXPECT_EQ(Pm().flTimeStepSound % 10, 0);
}

TEST_F(MaterialsTest, WalkingAtOneHundredAndFiftyIsSilent) { EXPECT_TRUE(Steps("duct", 150, 90).empty()); }

TEST_F(MaterialsTest, OnlyTheFinalRunOfACommandPlaysSounds) {
  host::PlayerMove().runfuncs = 0;
  EXPECT_TRUE(Steps("duct", 250, 90).empty());
  EXPECT_GT(Pm().flTimeStepSound, 0) << "the steps are still timed";
}

TEST_F(MaterialsTest, PrefixesOfTheFloorsNameAreNotPartOfTheMaterial) {
  const struct {
    const char *texture;
    const char *sound;
  } cases[] = {{"+0metal", "player/pl_metal"},
               {"{grate", "player/pl_grate"},
               {"-1DUCT", "player/pl_duct"},
               {"!dirtfloor", "player/pl_dirt"},
               {"sky", "player/pl_step"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.texture);
    const std::vector<std::string> sounds = Steps(c.texture, 250, 35);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0].substr(0, std::string(c.sound).size()), c.sound);
  }
}

TEST_F(MaterialsTest, ANameThatIsOnlyAnAnimationPrefixIsEmptyAndConcrete) {
  for (const char *texture : {"+", "-"}) {
    SCOPED_TRACE(texture);
    Categorize(texture);
    EXPECT_STREQ(Pm().sztexturename, "");
    EXPECT_EQ(Pm().chtexturetype, 'C');
  }
}

TEST_F(MaterialsTest, ALongTextureNameIsCopiedBoundedAndCutToSixteen) {
  const std::string name = "metalgrate" + std::string(600, 'x');
  Categorize(name.c_str());
  EXPECT_STREQ(Pm().sztexturename, "metalgratexxxxxx");
  EXPECT_EQ(Pm().chtexturetype, 'C');
}

// A file a server ships: lines longer than the buffer, bytes above 127, more entries than
// the table holds.
class ServerMaterialsTest : public PmoveTest {
 protected:
  void SetUp() override {}
  void Load(const std::string &text) {
    host::Engine().files.Put("sound/materials.txt", text);
    PmoveTest::SetUp();
  }
};

TEST_F(ServerMaterialsTest, ALineLongerThanTheBufferIsReadInPieces) {
  // 600 characters of comment: the piece after the first 511 is read as a line of its
  // own ("x..." names material X), and the next line is read whole.
  Load("// " + std::string(597, 'x') + "\nG grate\n");
  EXPECT_EQ(funcs.pClientTextureType(const_cast<char *>("grate")), 'G');
  EXPECT_EQ(funcs.pClientTextureType(const_cast<char *>("xxxxxxxxxxxxxxxx")), 'X');
  EXPECT_EQ(pm_gcTextures, 2);
}

TEST_F(ServerMaterialsTest, BytesAboveOneHundredAndTwentySevenAreNeitherLettersNorBlanks) {
  Load("\xE9 accent\nM caf\xE9\xA0name\n");
  EXPECT_EQ(pm_gcTextures, 1);
  EXPECT_EQ(funcs.pClientTextureType(const_cast<char *>("caf\xE9\xA0name")), 'M');
  EXPECT_EQ(funcs.pClientTextureType(const_cast<char *>("accent")), 'C');
}

TEST_F(ServerMaterialsTest, ReadingStopsWhenTheTableIsFull) {
  std::string text;
  for (int i = 0; i < 1100; ++i) text += "M tex" + std::to_string(10000 + i) + "\n";
  Load(text);
  EXPECT_EQ(pm_gcTextures, MAX_TEXTURES);
  EXPECT_EQ(funcs.pClientTextureType(const_cast<char *>("tex11023")), 'M');
  EXPECT_EQ(funcs.pClientTextureType(const_cast<char *>("tex11024")), 'C');
  EXPECT_TRUE(host::Engine().file_buffers.Open() == 0) << "the file went back to the engine";
}

TEST_F(ServerMaterialsTest, WithoutTheFileEveryNameIsConcreteAndTheNextInitTriesAgain) {
  PmoveTest::SetUp();
  EXPECT_EQ(funcs.pClientTextureType(const_cast<char *>("metal")), 'C');
  EXPECT_EQ(pm_gcTextures, 0);

  host::Engine().files.Put("sound/materials.txt", "M metal\n");
  host::InitClientMovement(funcs);
  EXPECT_EQ(funcs.pClientTextureType(const_cast<char *>("metal")), 'M');

  // Loaded once: a changed file is not read again.
  host::Engine().files.Put("sound/materials.txt", "G metal\n");
  host::InitClientMovement(funcs);
  EXPECT_EQ(funcs.pClientTextureType(const_cast<char *>("metal")), 'M');
}

}  // namespace
