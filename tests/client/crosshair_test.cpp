// The crosshairs: the classic four bars, the weapon's sprite crosshair by field of
// view, the configurable crosshair drawn with the triangle table, and what the console
// variables may hold.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cl_dll/prediction_globals.h"
#include "weapon_fixture.h"

namespace {

using weapon_test::kSuit;
using weapon_test::Msg;
using weapon_test::WeaponHud;
using weapon_test::WeaponList;

class Crosshair : public WeaponHud {
 protected:
  // The radar's markers are triangle quads too; these tests look at the crosshair alone.
  void SetUp() override {
    WeaponHud::SetUp();
    Cmd("hideradar");
  }
  // The fills near the middle of the screen: the classic crosshair's bars.
  static std::vector<std::string> Bars(const char *kind = "FillRGBA") {
    std::vector<std::string> bars;
    for (const std::string &line : DrawsStartingWith(kind)) {
      int x = 0, y = 0;
      if (std::sscanf(line.c_str(), "%*s %d %d", &x, &y) == 2 && std::abs(x - 320) < 40 && std::abs(y - 240) < 40)
        bars.push_back(line);
    }
    return bars;
  }
  static std::string Cvar(const char *name) { return host::Engine().cvars.GetString(name); }
  // The HUD's triangle drawing, without the fog the frame's translucent pass sends first.
  static std::vector<std::string> HudTriangles() {
    std::vector<std::string> tri = DrawsStartingWith("Tri ");
    tri.erase(std::remove_if(tri.begin(), tri.end(), [](const std::string &l) { return l.rfind("Tri Fog", 0) == 0; }),
              tri.end());
    return tri;
  }
};

TEST_F(Crosshair, ClassicBarsOfTheKnifeOnTheFirstFrame) {
  HoldKnife();
  Frame(1.1);
  EXPECT_EQ(DrawsStartingWith("FillRGBA "),
            (std::vector<std::string>{"FillRGBA 309 240 5 1 50 250 50 202", "FillRGBA 327 240 5 1 50 250 50 202",
                                      "FillRGBA 320 229 1 5 50 250 50 202", "FillRGBA 320 247 1 5 50 250 50 202"}));
}

TEST_F(Crosshair, AdjustCrosshairPicksColourAndMode) {
  HoldKnife();
  Cmd("adjust_crosshair 6");
  EXPECT_EQ(Cvar("cl_crosshair_color"), "250 50 50");
  EXPECT_EQ(Cvar("cl_crosshair_translucent"), "0");
  Frame(1.1);
  EXPECT_TRUE(DrawsStartingWith("FillRGBA ").empty());
  EXPECT_EQ(DrawsStartingWith("FillRGBABlend").size(), 4u);
  EXPECT_EQ(DrawsStartingWith("FillRGBABlend")[0], "FillRGBABlend 309 240 5 1 250 50 50 202");

  // Without an argument the choice steps on modulo 5; a huge number is taken by its remainder.
  Cmd("adjust_crosshair");
  EXPECT_EQ(Cvar("cl_crosshair_color"), "50 50 250");
  Cmd("adjust_crosshair 99999999999999999999");
  EXPECT_EQ(gHUD.m_Ammo.m_iCurrentCrosshair, 7);
  Cmd("adjust_crosshair 3");
  EXPECT_EQ(Cvar("cl_crosshair_color"), "250 250 50");
  Cmd("adjust_crosshair -3");
  EXPECT_EQ(Cvar("cl_crosshair_translucent"), "1");
  EXPECT_EQ(Cvar("cl_crosshair_color"), "250 250 50") << "a negative choice keeps the colour";
}

TEST_F(Crosshair, TranslucentOtherThanZeroOrOnePrintsTheUsageAndReadsOneAgain) {
  HoldKnife();
  Cmd("cl_crosshair_translucent 2");
  Frame(1.1);
  EXPECT_TRUE(host::Engine().console.Contains("usage: cl_crosshair_translucent <1|0>"));
  EXPECT_EQ(Cvar("cl_crosshair_translucent"), "1");
  Frame(1.2);
  EXPECT_EQ(DrawsStartingWith("FillRGBA ").size(), 4u);
}

TEST_F(Crosshair, NightVisionDrawsRedAndBlended) {
  HoldKnife();
  gHUD.m_NVG.m_iFlags = 1;
  Frame(1.1);
  EXPECT_EQ(DrawsStartingWith("FillRGBABlend 309 240 5 1 250 50 50").size(), 1u);
  // Colour and mode come back when it is off (the mode used to stay blended until the
  // variable changed).
  gHUD.m_NVG.m_iFlags = 0;
  Frame(1.2);
  EXPECT_EQ(DrawsStartingWith("FillRGBA 309 240 5 1 50 250 50").size(), 1u);
}

// Without an earlier setting, "auto" on a screen 640 wide or less used to keep the base
// at -1 and divide by it: the screen is now the base, so the bars have their nominal size.
TEST_F(Crosshair, AutoSizeOnASmallScreenDrawsAtTheNominalSize) {
  host::SetWindowSize(320, 240);
  gHUD.VidInit();
  HoldKnife();
  Frame(1.1);
  EXPECT_EQ(DrawsStartingWith("FillRGBA ")[0], "FillRGBA 149 120 5 1 50 250 50 202");
  EXPECT_EQ(gHUD.m_Ammo.m_iCrosshairScaleBase, 320);
}

TEST_F(Crosshair, SizesScaleTheBars) {
  HoldKnife();
  struct Case {
    const char *size;
    const char *left;
  };
  // small: base 1024, length 5 * 640 / 1024 = 3, distance 640 * 7 / 1024 = 4.375.
  for (const Case &c : {Case{"small", "FillRGBA 313 240 3 1"}, Case{"2", "FillRGBA 311 240 4 1"},
                        Case{"large", "FillRGBA 309 240 5 1"}}) {
    Cmd(std::string("cl_crosshair_size ") + c.size);
    Frame(1.1);
    ASSERT_FALSE(DrawsStartingWith("FillRGBA ").empty()) << c.size;
    EXPECT_EQ(DrawsStartingWith("FillRGBA ")[0].compare(0, std::string(c.left).size(), c.left), 0)
        << c.size << ": " << DrawsStartingWith("FillRGBA ")[0];
  }
  // What is no size prints the usage and keeps the base.
  Cmd("cl_crosshair_size huge");
  Frame(1.2);
  EXPECT_TRUE(host::Engine().console.Contains("usage: cl_crosshair_size <auto|small|medium|large>"));
  EXPECT_EQ(gHUD.m_Ammo.m_iCrosshairScaleBase, 640);
}

// Console variables hold any text: not-a-number and huge values become integers
// without undefined behaviour (the sanitizers would stop the test).
TEST_F(Crosshair, UnreadableNumbersInTheVariablesAreHarmless) {
  HoldKnife();
  g_iQorv = 4190;
  for (const char *value : {"nan", "-nan", "inf", "-inf", "1e30", "-1e30"}) {
    for (const char *var : {"cl_crosshair_size", "xhair_size", "xhair_thick", "xhair_gap", "xhair_pad",
                            "xhair_dynamic_scale", "hud_drawhistory_time", "cl_dynamiccrosshair"}) {
      Cmd(std::string(var) + " " + value);
    }
    for (const char *enable : {"0", "1"}) {
      Cmd(std::string("xhair_enable ") + enable);
      Frame(1.1);
    }
    ASSERT_EQ(Send("AmmoPickup", Msg().Byte(1).Byte(5)), 1);
    Frame(1.2);
  }
  // Colour numbers past the int range are read as its end, then clamped.
  Cmd("xhair_enable 0");
  Cmd("cl_crosshair_color \"99999999999 -99999999999 7\"");
  Cmd("xhair_color \"99999999999 1 2 -99999999999\"");
  Frame(1.3);
  EXPECT_EQ(gHUD.m_Ammo.m_R, 255);
  EXPECT_EQ(gHUD.m_Ammo.m_G, 0);
  EXPECT_EQ(gHUD.m_Ammo.m_B, 7);
  Cmd("xhair_enable 1");
  Frame(1.4);
  const std::vector<std::string> tri = DrawsStartingWith("Tri Color4f");
  EXPECT_NE(std::find(tri.begin(), tri.end(), "Tri Color4f 1 0.00392157 0.00784314 0"), tri.end());
}

TEST_F(Crosshair, SpriteCrosshairByFieldOfView) {
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_aug", 4, 90, -1, 255, 0, 14, WEAPON_AUG)), 1);
  Carry(kSuit | 1u << WEAPON_AUG);
  Frame(1.1);
  const WEAPON &aug = gWR.rgWeapons[WEAPON_AUG];
  ASSERT_NE(aug.hZoomedCrosshair, 0);
  ASSERT_NE(aug.rcZoomedCrosshair.right - aug.rcZoomedCrosshair.left, aug.rcCrosshair.right - aug.rcCrosshair.left)
      << "the scoped rifle has a zoomed crosshair of its own";
  const wrect_t &rc = aug.rcZoomedCrosshair;
  const std::string holes = "SPR_DrawHoles 0 " + std::to_string((640 + rc.left - rc.right) / 2) + " " +
                            std::to_string((480 + rc.top - rc.bottom) / 2);

  ASSERT_EQ(Send("CurWeapon", Msg().Byte(1).Char(WEAPON_AUG).Char(30)), 1);
  Frame(1.2);
  EXPECT_EQ(Bars().size(), 4u);
  EXPECT_TRUE(DrawsStartingWith("SPR_DrawHoles").empty()) << "no sprite crosshair at the normal view";

  ASSERT_EQ(Send("SetFOV", Msg().Byte(60)), 1);
  ASSERT_EQ(Send("CurWeapon", Msg().Byte(1).Char(WEAPON_AUG).Char(30)), 1);
  Frame(1.3);
  EXPECT_EQ(Bars().size(), 4u);
  EXPECT_EQ(DrawsStartingWith("SPR_Set " + std::to_string(aug.hZoomedCrosshair) + " 255 255 255").size(), 1u);
  ASSERT_EQ(DrawsStartingWith("SPR_DrawHoles").size(), 1u);
  EXPECT_EQ(DrawsStartingWith("SPR_DrawHoles")[0].compare(0, holes.size(), holes), 0);

  ASSERT_EQ(Send("SetFOV", Msg().Byte(40)), 1);
  Frame(1.4);
  EXPECT_TRUE(Bars().empty());
  EXPECT_EQ(DrawsStartingWith("SPR_DrawHoles").size(), 1u);
}

TEST_F(Crosshair, ConfigurableCrosshairOfTheKnife) {
  HoldKnife();
  Cmd("xhair_enable 1");
  Frame(1.1);
  EXPECT_TRUE(Bars().empty());
  const std::vector<std::string> expected = {
      "Tri Brightness 1", "Tri CullFace 1", "Tri RenderMode 4", "Tri Color4f 0 1 0 1",
      // upper arm (320, 232)-(321, 236)
      "Tri Begin 2", "Tri TexCoord2f 0 0", "Tri Vertex3f 320 232 0", "Tri TexCoord2f 0 1", "Tri Vertex3f 320 236 0",
      "Tri TexCoord2f 1 1", "Tri Vertex3f 321 236 0", "Tri TexCoord2f 1 0", "Tri Vertex3f 321 232 0", "Tri End"};
  const std::vector<std::string> tri = HudTriangles();
  ASSERT_GE(tri.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(tri.begin(), tri.begin() + expected.size()), expected);
  // The other three arms: lower, left, right.
  for (const char *corner : {"Tri Vertex3f 321 249 0", "Tri Vertex3f 312 241 0", "Tri Vertex3f 316 240 0",
                             "Tri Vertex3f 325 240 0", "Tri Vertex3f 329 241 0"}) {
    EXPECT_NE(std::find(tri.begin(), tri.end(), corner), tri.end()) << corner;
  }
  EXPECT_EQ(DrawsStartingWith("Tri Begin").size(), 4u);

  // Without the engine's build number the classic crosshair is drawn instead.
  g_iQorv = 0;
  Frame(1.2);
  EXPECT_EQ(Bars().size(), 4u);
  EXPECT_TRUE(HudTriangles().empty());
}

TEST_F(Crosshair, ConfigurableColoursDotTAndOutline) {
  HoldKnife();
  Cmd("xhair_enable 1");
  Cmd("xhair_color \"300 -5 0\"");
  Cmd("xhair_dot 1");
  Cmd("xhair_t 1");
  Cmd("xhair_pad 2");
  Cmd("xhair_additive 1");
  Frame(1.1);
  const std::vector<std::string> tri = HudTriangles();
  // Three numbers are taken unclamped with alpha 1; additive is set back to blended.
  EXPECT_NE(std::find(tri.begin(), tri.end(), "Tri Color4f 1.17647 -0.0196078 0 1"), tri.end());
  EXPECT_EQ(DrawsStartingWith("Tri RenderMode"), (std::vector<std::string>{"Tri RenderMode 5", "Tri RenderMode 4"}));
  // Dot, lower, left and right arms, then four outline strips around each.
  EXPECT_EQ(DrawsStartingWith("Tri Begin").size(), 4u + 16u);
  EXPECT_NE(std::find(tri.begin(), tri.end(), "Tri Color4f 0 0 0 1"), tri.end());
  EXPECT_NE(std::find(tri.begin(), tri.end(), "Tri Vertex3f 318 238 0"), tri.end()) << "the dot's outline";
}

TEST_F(Crosshair, TheShotStepOfTheConfigurableGap) {
  HoldKnife();
  Cmd("xhair_dynamic_scale 1");
  // In the air (nothing wrote the movement flags yet) the MP5N's target is 2 x 4.
  EXPECT_EQ(gHUD.m_Ammo.GetCrosshairGap(WEAPON_MP5N), 8.0f);
  g_iShotsFired = 1;
  EXPECT_EQ(gHUD.m_Ammo.GetCrosshairGap(WEAPON_MP5N), 10.0f) << "the MP5N's step is 2 here";
  g_iShotsFired = 2;
  EXPECT_EQ(gHUD.m_Ammo.GetCrosshairGap(WEAPON_AK47), 14.0f) << "the AK47's step is 4";
  // A pistol standing still on the ground does not widen this crosshair.
  g_iShotsFired = 0;
  g_iPlayerFlags = 512;
  Cmd("xhair_dynamic_scale 0");
  Cmd("xhair_gap_useweaponvalue 1");
  // The extra gap of the shots falls back over time.
  for (int i = 0; i < 50; ++i) {
    host::ClientEngine().client_time += 0.1f;
    gHUD.m_Ammo.GetCrosshairGap(WEAPON_DEAGLE);
  }
  EXPECT_EQ(gHUD.m_Ammo.GetCrosshairGap(WEAPON_DEAGLE), 8.0f);
}

TEST_F(Crosshair, ClassicSpreadFollowsShotsAndMovement) {
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_deagle", 8, 35, -1, 255, 1, 1, WEAPON_DEAGLE)), 1);
  Carry(kSuit | 1u << WEAPON_DEAGLE);
  ASSERT_EQ(Send("CurWeapon", Msg().Byte(1).Char(WEAPON_DEAGLE).Char(7)), 1);
  // Standing still on the ground a pistol already uses 1.5 x its distance of 8.
  g_iPlayerFlags = 512;
  Frame(1.1);
  EXPECT_EQ(DrawsStartingWith("FillRGBA ")[1].compare(0, 18, "FillRGBA 332 240 5"), 0)
      << DrawsStartingWith("FillRGBA ")[1];
  // A shot widens it and dims it; past 600 shots the counter starts over at 1.
  g_iShotsFired = 601;
  Frame(1.2);
  EXPECT_EQ(g_iShotsFired, 1);
  EXPECT_EQ(gHUD.m_Ammo.m_iAlpha, 202 - 40);
  // The drawn shield hides it.
  g_iWeaponFlags = WPNSTATE_SHIELD_DRAWN;
  Frame(1.3);
  EXPECT_TRUE(Bars().empty());
}

}  // namespace
