// The ammunition numbers of the current weapon, the pickup history and the secondary
// counters, as the engine is asked to draw them.
#include "weapon_fixture.h"

namespace {

using weapon_test::kSuit;
using weapon_test::Msg;
using weapon_test::WeaponHud;
using weapon_test::WeaponList;

class AmmoDisplay : public WeaponHud {
 protected:
  // Registers the rifle's weapon data, gives ammunition type 2 a reserve of 60, carries the suit
  // and the rifle, and makes the rifle current with the given clip, in that order.
  void HoldRifle(int clip) {
    ASSERT_EQ(Send("WeaponList", WeaponList("weapon_ak47", 2, 90, -1, 255, 0, 1, WEAPON_AK47)), 1);
    ASSERT_EQ(Send("AmmoX", Msg().Byte(2).Byte(60)), 1);
    // The suit bit is needed: without it nothing of the ammunition is drawn, as a test below
    // shows.
    Carry(kSuit | 1u << WEAPON_AK47);
    ASSERT_EQ(Send("CurWeapon", Msg().Byte(1).Char(WEAPON_AK47).Char(clip)), 1);
  }
};

TEST_F(AmmoDisplay, ClipBarAndReserveOfTheCurrentWeapon) {
  // The draw prefixes filter by x. "SPR_DrawAdditive 0 4" picks the clip's digits at 476 and 496,
  // and "0 5" picks the reserve's digits and icon from 558 on.
  HoldRifle(25);
  Frame(1.0);
  // Digits 20 wide and 24 high, icon 24 wide: the clip's field starts at 640 - 160 - 24.
  EXPECT_EQ(DrawsStartingWith("SPR_DrawAdditive 0 4"),
            (std::vector<std::string>{"SPR_DrawAdditive 0 476 444 (40 60 0 24)",
                                      "SPR_DrawAdditive 0 496 444 (100 120 0 24)"}));
  // The rectangles name the digits at 20 pixels each: 40-60 is '2' and 100-120 is '5'. The bar
  // between clip and reserve is 2 wide and 24 high.
  EXPECT_EQ(DrawsStartingWith("FillRGBA 526"), std::vector<std::string>{"FillRGBA 526 444 2 24 255 160 0 200"});
  EXPECT_EQ(
      DrawsStartingWith("SPR_DrawAdditive 0 5"),
      (std::vector<std::string>{"SPR_DrawAdditive 0 558 444 (120 140 0 24)", "SPR_DrawAdditive 0 578 444 (0 20 0 24)",
                                "SPR_DrawAdditive 0 598 441 (0 24 0 24)"}));
  // Brightness 200 scales the full colour 255 160 0: 160 × 200 / 255 = 125.49, drawn as 125.
  EXPECT_EQ(DrawsStartingWith("SPR_Set 1 200 125 0").size(), 4u) << "digits at brightness 200";
  // Without a magazine only the reserve, further right.
  ASSERT_EQ(Send("CurWeapon", Msg().Byte(1).Char(WEAPON_AK47).Char(-1)), 1);
  Frame(1.1);
  EXPECT_EQ(DrawsStartingWith("SPR_DrawAdditive 0 5")[0], "SPR_DrawAdditive 0 556 444 (120 140 0 24)");
}

TEST_F(AmmoDisplay, NumbersFadeToAHundred) {
  HoldRifle(25);
  Frame(1.0);
  Frame(3.0);
  // Brightness starts at 200 and falls by 20 a second here, so two seconds later it is 160.
  EXPECT_FLOAT_EQ(gHUD.m_Ammo.m_fFade, 160.0f);
  Frame(20.0);
  Frame(20.1);
  // By 20 s it has stopped at 100, giving 160 × 100 / 255 = 62.7, drawn as 62.
  EXPECT_EQ(DrawsStartingWith("SPR_Set 1 100 62 0").size(), 4u);
}

TEST_F(AmmoDisplay, NothingWithoutTheSuitOrWhenHidden) {
  HoldRifle(25);
  // Carrying the rifle without the suit hides the clip bar.
  Carry(1u << WEAPON_AK47);
  Frame(1.0);
  EXPECT_TRUE(DrawsStartingWith("FillRGBA 526").empty());
  Carry(kSuit | 1u << WEAPON_AK47);
  // With the suit back, bit 1 of HideWeapon is enough to hide the bar again.
  ASSERT_EQ(Send("HideWeapon", Msg().Byte(1)), 1);
  Frame(1.1);
  EXPECT_TRUE(DrawsStartingWith("FillRGBA 526").empty());
  EXPECT_EQ(DrawsStartingWith("FillRGBA 3").size(), 4u) << "the crosshair is not hidden by bit 1";
}

class History : public WeaponHud {
 protected:
  // Digits 16 high and a gap of 30, the screen of the given size.
  void StartHistory(int width, int height) {
    // The window size is set before Start, so the history is laid out for that screen.
    host::SetWindowSize(width, height);
    std::vector<client_sprite_t> list;
    for (int d = 0; d < 10; ++d)
      list.push_back(Sprite(("number_" + std::to_string(d)).c_str(), "640hud1", 640, {d * 20, d * 20 + 20, 0, 16}));
    // bucket1's rectangle is 30 high (30 to 60), which is the gap checked below.
    list.push_back(Sprite("bucket1", "640hud1", 640, {0, 20, 30, 60}));
    list.push_back(Sprite("item_kevlar", "640hud1", 640, {0, 56, 60, 80}));
    Start(list);
    Frame(1.0);
    ASSERT_EQ(gHR.iHistoryGap, 30);
  }
};

TEST_F(History, TheColumnWrapsBeforeItReachesTheTop) {
  StartHistory(640, 480);
  // On a screen 480 high eight slots fit, and the eighth pickup leaves the slot index at 8.
  for (int i = 1; i <= 8; ++i) ASSERT_EQ(Send("AmmoPickup", Msg().Byte(2).Byte(i)), 1);
  EXPECT_EQ(gHR.iCurrentHistorySlot, 8);
  // The ninth pickup wraps to slot 0, and the index moves on to 1.
  ASSERT_EQ(Send("AmmoPickup", Msg().Byte(2).Byte(9)), 1);
  EXPECT_EQ(gHR.rgAmmoHistory[0].iCount, 9) << "the 9th pickup takes slot 0";
  EXPECT_EQ(gHR.iCurrentHistorySlot, 1);
}

TEST_F(History, ALargerScreenHoldsTwelve) {
  StartHistory(1024, 768);
  // On 768 lines twelve slots fit before the thirteenth pickup wraps.
  for (int i = 1; i <= 12; ++i) ASSERT_EQ(Send("AmmoPickup", Msg().Byte(2).Byte(i)), 1);
  EXPECT_EQ(gHR.rgAmmoHistory[11].iCount, 12);
  ASSERT_EQ(Send("AmmoPickup", Msg().Byte(2).Byte(13)), 1);
  EXPECT_EQ(gHR.rgAmmoHistory[0].iCount, 13) << "the 13th pickup takes slot 0";
}

TEST_F(History, EmptyPickupsAndMissingItems) {
  StartHistory(640, 480);
  ASSERT_EQ(Send("AmmoPickup", Msg().Byte(2).Byte(0)), 1);
  EXPECT_EQ(gHR.iCurrentHistorySlot, 0) << "an ammunition pickup of 0 adds nothing";
  // An unknown item is reported, still takes a slot, and leaves that slot empty.
  ASSERT_EQ(Send("ItemPickup", Msg().Str("item_nothing")), 1);
  EXPECT_TRUE(host::Engine().console.Contains("GetSpriteIndex: item_nothing sprite not found"));
  EXPECT_EQ(gHR.iCurrentHistorySlot, 1) << "the slot moved on";
  EXPECT_EQ(gHR.rgAmmoHistory[0].type, HISTSLOT_EMPTY);
  ASSERT_EQ(Send("ItemPickup", Msg().Str("item_kevlar")), 1);
  EXPECT_EQ(gHR.rgAmmoHistory[1].type, HISTSLOT_ITEM);
  // A weapon identifier past the tables is kept but never drawn.
  ASSERT_EQ(Send("WeapPickup", Msg().Byte(200)), 1);
  Carry(kSuit | 1u << WEAPON_KNIFE);
  // Kevlar's rectangle is 56 wide (0 to 56), so right-aligning it 10 pixels from the edge puts x
  // at 640 - 10 - 56 = 574.
  Frame(1.1);
  // The item: right-aligned 10 pixels from the edge, at slot 1's height.
  EXPECT_EQ(DrawsStartingWith("SPR_DrawAdditive 0 574"),
            std::vector<std::string>{"SPR_DrawAdditive 0 574 337 (0 56 60 80)"});
}

TEST_F(History, AShorterDisplayTimeShortensWhatIsShown) {
  StartHistory(640, 480);
  ASSERT_EQ(Send("AmmoPickup", Msg().Byte(2).Byte(30)), 1);
  Carry(kSuit);
  Frame(1.5);
  EXPECT_EQ(gHR.rgAmmoHistory[0].type, HISTSLOT_AMMO);
  // The display time drops to one second, and frame 2.7 comes more than a second after the frame
  // at 1.6.
  Cmd("hud_drawhistory_time 1");
  Frame(1.6);
  Frame(2.7);
  EXPECT_EQ(gHR.rgAmmoHistory[0].type, HISTSLOT_EMPTY) << "gone within a second of the change";
  // Emptying the slot also rewinds the slot index to 0.
  EXPECT_EQ(gHR.iCurrentHistorySlot, 0);
}

TEST_F(History, EntriesFadeOverTheirLastSeconds) {
  StartHistory(640, 480);
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_ak47", 2, 90, -1, 255, 0, 1, WEAPON_AK47)), 1);
  ASSERT_EQ(Send("WeapPickup", Msg().Byte(WEAPON_AK47)), 1);
  Carry(kSuit);
  Frame(5.5);  // 0.5 s left: 40 of 255, and red since the rifle has no ammunition
  // The rifle's inactive picture is found by its sprite handle, and the draw's colour carries the
  // faded brightness.
  const std::string rifle = "SPR_Set " + std::to_string(gWR.rgWeapons[WEAPON_AK47].hInactive) + " ";
  EXPECT_EQ(DrawsStartingWith(rifle), std::vector<std::string>{rifle + "40 2 2"});
}

class SecondaryAmmo : public WeaponHud {
 protected:
  void SetUp() override {
    StartAt(640, 480);
    Carry(kSuit);
  }
  // Keeps only draws at y 404 or 408, so the other HUD parts drop out.
  static std::vector<std::string> Counters() {
    std::vector<std::string> out;
    for (const std::string &line : Draws()) {
      if (line.find(" 404 ") != std::string::npos || line.find(" 408 ") != std::string::npos) out.push_back(line);
    }
    return out;
  }
};

TEST_F(SecondaryAmmo, CountersFromRightToLeftWithSeparators) {
  ASSERT_EQ(Send("SecAmmoVal", Msg().Byte(0).Byte(5)), 1);
  ASSERT_EQ(Send("SecAmmoVal", Msg().Byte(2).Byte(12)), 1);
  // Counters are drawn from the right: 12 (counter 2) at 550 and 570, a separator at 540, then 5
  // (counter 0) at 510. The empty counters 1 and 3 add nothing.
  Frame(1.0);
  // No icon: the digits' own rectangle raises the line to 480 - 96 + 24.
  EXPECT_EQ(Counters(), (std::vector<std::string>{
                            "SPR_DrawAdditive 0 550 408 (20 40 0 24)", "SPR_DrawAdditive 0 570 408 (40 60 0 24)",
                            "FillRGBA 540 408 2 24 200 125 0 200", "SPR_DrawAdditive 0 510 408 (100 120 0 24)"}));
}

TEST_F(SecondaryAmmo, AllZeroHidesThenAnAmountShowsAtFullBrightness) {
  ASSERT_EQ(Send("SecAmmoVal", Msg().Byte(3).Byte(4)), 1);
  Frame(1.0);
  EXPECT_EQ(Counters().back(), "FillRGBA 560 408 2 24 200 125 0 200") << "a separator left of counter 3";
  ASSERT_EQ(Send("SecAmmoVal", Msg().Byte(3).Byte(0)), 1);
  // Once all four counters are 0 the element turns inactive and draws nothing.
  Frame(5.0);
  EXPECT_TRUE(Counters().empty());
  EXPECT_EQ(gHUD.m_AmmoSecondary.m_iFlags & HUD_ACTIVE, 0);
  // Any amount makes it active again at brightness 200, where the fade starts.
  ASSERT_EQ(Send("SecAmmoVal", Msg().Byte(1).Byte(7)), 1);
  Frame(5.0);
  EXPECT_FALSE(Counters().empty());
  EXPECT_EQ(gHUD.m_AmmoSecondary.m_fFade, 200.0f);
  // Indices past the four counters are ignored.
  for (int index : {4, 200, 255}) EXPECT_EQ(Send("SecAmmoVal", Msg().Byte(index).Byte(9)), 1);
  // A message with no bytes is handled too.
  EXPECT_EQ(Send("SecAmmoVal", Msg()), 1);
}

TEST_F(SecondaryAmmo, TheIconIsLookedUpOnce) {
  ASSERT_EQ(Send("SecAmmoIcon", Msg().Str("secammo")), 1);
  // The icon name is resolved when the message arrives, and an unknown name stores -1.
  EXPECT_EQ(gHUD.m_AmmoSecondary.m_HUD_ammoicon, gHUD.GetSpriteIndex("secammo"));
  ASSERT_EQ(Send("SecAmmoIcon", Msg().Str("nothing")), 1);
  EXPECT_EQ(gHUD.m_AmmoSecondary.m_HUD_ammoicon, -1);
  ASSERT_EQ(Send("SecAmmoVal", Msg().Byte(0).Byte(3)), 1);
  Frame(1.0);
  // A missing icon: the empty rectangle, no picture, the line at 480 - 96.
  EXPECT_EQ(DrawsStartingWith("SPR_DrawAdditive 0 620 384"),
            std::vector<std::string>{"SPR_DrawAdditive 0 620 384 (0 0 0 0)"});
}

}  // namespace
