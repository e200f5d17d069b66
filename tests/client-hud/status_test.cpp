// The small status elements: armour, flashlight, radiation counter and train.
#include <string>

#include "cl_dll/player_info.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

class Armour : public HudTest {
 protected:
  // The suit draws at (640 / 5, 480 - 24 - 12).
  static std::vector<std::string> SuitDraws() { return DrawsStartingWith("SPR_DrawAdditive 0 128 "); }
  // Returns a sprite's rectangle with its top moved down by the given lines, the part of the
  // picture left showing once the top is cut.
  static std::string Cut(const char *name, int lines) {
    wrect_t rc = gHUD.GetSpriteRect(gHUD.GetSpriteIndex(name));
    rc.top += lines;
    return Rect(rc);
  }
};

// At 50 the suit's empty picture, 24 lines high, is drawn with its top 12 lines cut, at 444 + 12 =
// 456, so its lower half covers the full picture.
TEST_F(Armour, TheEmptyPartCoversWhatIsGone) {
  ASSERT_EQ(Send("Battery", Msg().Short(50)), 1);
  Frame(1.0);
  EXPECT_EQ(SuitDraws(), (std::vector<std::string>{Additive(128, 444, Rect("suit_full")),
                                                   Additive(128, 456, Cut("suit_empty", 12))}));
  EXPECT_EQ(ColourOf(Additive(128, 444, Rect("suit_full"))), "228 143 0") << "a fresh change at brightness 228";
  // The number right of the suit, in three cells: 50 leaves the first empty.
  EXPECT_TRUE(Drew(Additive(172, 444, Rect("number_5"))));
  EXPECT_TRUE(Drew(Additive(192, 444, Rect("number_0"))));
}

// A value of 150 gives exactly the draws of 100, so the amount drawn stops at a hundred.
TEST_F(Armour, AboveAHundredDrawsLikeAHundred) {
  ASSERT_EQ(Send("Battery", Msg().Short(100)), 1);
  Frame(1.0);
  const std::vector<std::string> hundred = SuitDraws();
  ASSERT_EQ(Send("Battery", Msg().Short(150)), 1);
  Frame(1.0);
  EXPECT_EQ(SuitDraws(), hundred);
}

// Kind 1 draws the helmet picture; 0, 255 and 2 draw the vest, while the stored kind keeps the
// last value, 2.
TEST_F(Armour, KindsBeyondTheHelmetDrawAsTheVest) {
  struct Case {
    int kind;
    const char *full;
  };
  ASSERT_EQ(Send("Battery", Msg().Short(50)), 1);
  for (const Case &c :
       {Case{1, "suithelmet_full"}, Case{0, "suit_full"}, Case{255, "suit_full"}, Case{2, "suit_full"}}) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(Send("ArmorType", Msg().Byte(c.kind)), 1);
    Frame(1.0);
    ASSERT_FALSE(SuitDraws().empty());
    EXPECT_EQ(SuitDraws()[0], Additive(128, 444, Rect(c.full)));
  }
  EXPECT_EQ(gHUD.m_Battery.m_enArmorType, 2) << "the kind is kept as it came";
}

// A negative value is stored as it came and resets the kind to Vest; a Battery message holding
// only a byte reads -1 and resets it too.
TEST_F(Armour, NegativeAndMissingValuesResetTheKind) {
  ASSERT_EQ(Send("ArmorType", Msg().Byte(1)), 1);
  ASSERT_EQ(Send("Battery", Msg().Short(-5)), 1);
  EXPECT_EQ(gHUD.m_Battery.m_iBat, -5);
  EXPECT_EQ(gHUD.m_Battery.m_enArmorType, Vest);
  ASSERT_EQ(Send("ArmorType", Msg().Byte(1)), 1);
  ASSERT_EQ(Send("Battery", Msg().Byte(7)), 1);
  EXPECT_EQ(gHUD.m_Battery.m_iBat, -1);
  EXPECT_EQ(gHUD.m_Battery.m_enArmorType, Vest);
}

class Flashlight : public HudTest {};

// Switched on at charge 50, the empty picture is drawn at 604, the beam at its right edge at 628,
// and the full picture with its left cut by 12 at 616.
TEST_F(Flashlight, TheChargeIsTheRightHandPartOfTheFullPicture) {
  ASSERT_EQ(Send("Flashlight", Msg().Byte(1).Byte(50)), 1);
  Frame(1.0);
  // 24 wide: x = 640 - 24 - 12, y = half of 16; half the charge moves the left edge by 12.
  wrect_t full = gHUD.GetSpriteRect(gHUD.GetSpriteIndex("flash_full"));
  full.left += 12;
  EXPECT_EQ(ColourOf(Additive(604, 8, Rect("flash_empty"))), "225 141 0");
  EXPECT_EQ(ColourOf(Additive(628, 8, Rect("flash_beam"))), "225 141 0");
  EXPECT_EQ(ColourOf(Additive(616, 8, Rect(full))), "225 141 0");
}

TEST_F(Flashlight, ColourByChargeAndSwitch) {
  struct Case {
    int on, charge;
    const char *colour;
  };
  // On at charge 10 draws reddish at full brightness; off, the same colour is dimmed to 100; off
  // at full charge is dimmed orange.
  for (const Case &c : {Case{1, 10, "225 14 14"}, Case{0, 10, "100 6 6"}, Case{0, 100, "100 62 0"}}) {
    SCOPED_TRACE(c.charge);
    ASSERT_EQ(Send("Flashlight", Msg().Byte(c.on).Byte(c.charge)), 1);
    Frame(1.0);
    EXPECT_EQ(ColourOf(Additive(604, 8, Rect("flash_empty"))), c.colour);
  }
}

// The flashlight is hidden by HideWeapon 2, in spectator mode 4 and after Carry(0); each case
// draws no empty picture.
TEST_F(Flashlight, HiddenByTheMaskInEyeOrWithoutTheSuit) {
  ASSERT_EQ(Send("HideWeapon", Msg().Byte(2)), 1);
  Frame(1.0);
  EXPECT_EQ(ColourOf(Additive(604, 8, Rect("flash_empty"))), "");
  ASSERT_EQ(Send("HideWeapon", Msg().Byte(0)), 1);
  g_iUser1 = 4;
  Frame(1.0);
  EXPECT_EQ(ColourOf(Additive(604, 8, Rect("flash_empty"))), "");
  g_iUser1 = 0;
  Carry(0);
  Frame(1.0);
  EXPECT_EQ(ColourOf(Additive(604, 8, Rect("flash_empty"))), "");
}

class Geiger : public HudTest {
 protected:
  // Counts the engine's random-float calls, one for each volume chosen.
  static size_t Volumes() { return host::Engine().calls.Count("pfnRandomFloat"); }
  static std::vector<std::string> Clicks() {
    std::vector<std::string> clicks;
    for (const std::string &sound : Sounds()) {
      // 13 is the length of "player/geiger", so only those samples are kept.
      if (sound.compare(0, 13, "player/geiger") == 0) clicks.push_back(sound);
    }
    return clicks;
  }
};

// Each byte is a quarter of the range: 250 gives 1000 and 201 gives 804.
TEST_F(Geiger, TheFarEndsStaySilent) {
  // 250: a range of 1000, marked for drawing but asking nothing.
  ASSERT_EQ(Send("Geiger", Msg().Byte(250)), 1);
  EXPECT_TRUE(gHUD.m_Geiger.m_iFlags & HUD_ACTIVE);
  size_t before = Volumes();
  for (int i = 0; i < 20; ++i) Frame(1.0 + i * 0.01);
  EXPECT_EQ(Volumes(), before);

  // 201: a range of 804, a volume every frame and never a click.
  ASSERT_EQ(Send("Geiger", Msg().Byte(201)), 1);
  before = Volumes();
  for (int i = 0; i < 200; ++i) Frame(2.0 + i * 0.01);
  EXPECT_EQ(Volumes(), before + 200);
  EXPECT_TRUE(Clicks().empty());

  // 251 takes the counter off the active list.
  ASSERT_EQ(Send("Geiger", Msg().Byte(251)), 1);
  EXPECT_FALSE(gHUD.m_Geiger.m_iFlags & HUD_ACTIVE);
}

// At byte 10, a range of 40, up to 2000 frames are run until 30 clicks are heard, and each one
// uses the first or second geiger sample.
TEST_F(Geiger, CloseByClicksWithTheFirstTwoSounds) {
  ASSERT_EQ(Send("Geiger", Msg().Byte(10)), 1);
  for (int i = 0; i < 2000 && Clicks().size() < 30; ++i) Frame(1.0 + i * 0.01);
  ASSERT_GE(Clicks().size(), 30u);
  for (const std::string &click : Clicks()) {
    const std::string name = click.substr(0, click.find(' '));
    EXPECT_TRUE(name == "player/geiger1.wav" || name == "player/geiger2.wav") << click;
  }
}

class Train : public HudTest {};

// Setting 1 draws frame 0 and setting 3 draws frame 2 at the same place; setting 0 draws nothing
// and turns the element off.
TEST_F(Train, OneFramePerSetting) {
  ASSERT_EQ(Send("Train", Msg().Byte(1)), 1);
  Frame(1.0);
  // Frames of 48 x 32: x = 640 / 3 + 12, y = 480 - 32 - 24.
  const std::string frame0 = "SPR_DrawAdditive 0 225 424 null";
  EXPECT_EQ(ColourOf(frame0), "255 160 0");
  ASSERT_EQ(Send("Train", Msg().Byte(3)), 1);
  Frame(1.0);
  EXPECT_TRUE(Drew("SPR_DrawAdditive 2 225 424 null"));
  ASSERT_EQ(Send("Train", Msg().Byte(0)), 1);
  Frame(1.0);
  EXPECT_TRUE(DrawsStartingWith("SPR_DrawAdditive 2 225").empty());
  EXPECT_FALSE(gHUD.m_Train.m_iFlags & HUD_ACTIVE);
}

}  // namespace
