// The HUD manager: registration, video init over the sprite list, drawing rules and
// the field of view.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "client_fixture.h"
#include "host/client_input/input_engine.h"
#include "host/ref/renderer.h"

namespace {

// There is no shared set-up: each test binds or starts the client itself.
class ClientHud : public ClientTest {};

// A HUD element that counts what the manager asks of it.
class CountingElement : public CHudBase {
 public:
  int Draw(float) override { return ++draws; }
  int VidInit() override { return ++vidinits; }
  int draws = 0;
  int vidinits = 0;
};

// These are the names the HUD registers, in order, with the number registered_cvars records beside
// each. The four fog variables come only with developer above 0, and bmcl_ver is always last: 31
// entries, or 35.
std::vector<std::pair<std::string, int>> HudCvars(int developer) {
  std::vector<std::pair<std::string, int>> list = {{"_mgui_menus", 3},
                                                   {"_cl_autowepswitch", 3},
                                                   {"_ah", 3},
                                                   {"numericalmenu", 1},
                                                   {"numericalmenu_clientonly", 1},
                                                   {"checkscoreboard", 1},
                                                   {"bmcl_currentmap", 0},
                                                   {"bmcl_mapprefix", 0},
                                                   {"bmcl_currentmoney", 0},
                                                   {"teammenu_showscores", 1},
                                                   {"menu_bg_fill", 1},
                                                   {"buymenu_stayon", 1},
                                                   {"hud_textmode", 1},
                                                   {"hud_colored", 1},
                                                   {"cl_righthand", 1},
                                                   {"cl_weather", 1},
                                                   {"cl_minmodels", 1},
                                                   {"cl_min_t", 1},
                                                   {"cl_min_ct", 1},
                                                   {"default_fov", 0},
                                                   {"hud_draw", 1},
                                                   {"fastsprites", 1},
                                                   {"cl_gunsmoke", 1},
                                                   {"cl_weapon_sparks", 1},
                                                   {"cl_weapon_wallpuff", 1},
                                                   {"zoom_sensitivity_ratio", 0},
                                                   {"cl_viewbob", 1},
                                                   {"scoreboard_showhealth", 1},
                                                   {"scoreboard_showmoney", 1},
                                                   {"hud_color", 1}};
  if (developer > 0) {
    for (const char *fog : {"cl_fog_density", "cl_fog_r", "cl_fog_g", "cl_fog_b"}) list.emplace_back(fog, 0);
  }
  list.emplace_back("bmcl_ver", 16386);
  return list;
}

TEST_F(ClientHud, InitRegistersItsVariablesInOrder) {
  for (int developer : {0, 1}) {
    SCOPED_TRACE(developer);
    host::Engine().cvars.Set("developer", developer ? "1" : "0");
    Bind();
    // The registrations made during binding are dropped, so only those of gHUD.Init are compared.
    host::ClientEngine().registered_cvars.clear();
    gHUD.Init();
    const auto expected = HudCvars(developer);
    EXPECT_EQ(expected.size(), developer ? 35u : 31u);
    // The elements' own come after the HUD's.
    using Registered = std::vector<std::pair<std::string, int>>;
    const Registered &registered = host::ClientEngine().registered_cvars;
    ASSERT_GE(registered.size(), expected.size());
    // Only the prefix is compared, because the elements register their own variables afterwards.
    EXPECT_EQ(Registered(registered.begin(), registered.begin() + expected.size()), expected);
  }
}

TEST_F(ClientHud, InitHooksItsMessagesAndPrintsTheStartLine) {
  Bind();
  HUD_Init();
  const char *const hooks[18] = {"Logo",      "ResetHUD",   "GameMode",  "InitHUD", "ViewMode",   "SetFOV",
                                 "Concuss",   "ServerName", "ShadowIdx", "ADStop",  "ItemStatus", "ForceCam",
                                 "Spectator", "Fog",        "Rain",      "Snow",    "WeatherPos", "ReceiveW"};
  for (const char *hook : hooks) EXPECT_NE(host::ClientEngine().FindHook(hook), nullptr) << hook;
  const std::string ver = host::Engine().cvars.GetString("bmcl_ver");
  EXPECT_FALSE(ver.empty());
  EXPECT_TRUE(host::Engine().console.Contains("Init: ^2BMKClient^7 ver. " + ver + " initialized."));
  EXPECT_EQ(gHUD.m_flTime, 1.0f);
  // Input registers its commands before the HUD; the HUD's own two come before its
  // elements'.
  const std::vector<std::string> &commands = host::ClientEngine().registered_commands;
  const auto special = std::find(commands.begin(), commands.end(), "special");
  ASSERT_LT(special + 1, commands.end());
  EXPECT_EQ(special[1], "gunsmoke");
  EXPECT_EQ(special[2], "+nvgadjust") << "the night vision is the first element to register commands";
}

TEST_F(ClientHud, HudColourTakesThreeClampedNumbersOrKeepsTheDefault) {
  Start();
  struct Case {
    const char *text;
    unsigned long color;
  };
  // Clamped results are packed as 0xRRGGBB: "300 -5 20" becomes 255, 0, 20. Text that does not
  // give three numbers keeps 0xFFA000.
  for (const Case &c :
       {Case{"300 -5 20", 0xFF0014}, Case{"red", 0xFFA000}, Case{"1 2", 0xFFA000}, Case{"0 128 255", 0x0080FF}}) {
    host::Engine().cvars.Set("hud_color", c.text);
    gHUD.UpdateDefaultHUDColor();
    EXPECT_EQ(gHUD.m_iDefaultHUDColor, c.color) << c.text;
  }
}

TEST_F(ClientHud, VideoInitTakesOnlyTheHudResolution) {
  Start();
  // The 11 records include one at 320, which is skipped. Font width and height come from the rect
  // of number_0 (20 by 24), and the file name gains "sprites/" and ".spr".
  EXPECT_EQ(gHUD.m_iSpriteCountAllRes, 11);
  EXPECT_EQ(gHUD.m_iSpriteCount, 10);
  EXPECT_EQ(gHUD.m_HUD_number_0, 0);
  EXPECT_EQ(gHUD.m_iFontWidth, 20);
  EXPECT_EQ(gHUD.m_iFontHeight, 24);
  EXPECT_EQ(gHUD.GetSpriteIndex("number_9"), 9);
  EXPECT_EQ(host::sprites::Get(gHUD.GetSprite(0))->name, "sprites/640hud7.spr");
  EXPECT_NE(gHUD.m_WhiteTex, 0);

  // A later video init only reloads the handles.
  const int lists = static_cast<int>(host::Engine().calls.Count("pfnSPR_GetList"));
  // Emptying the engine's list shows that the second VidInit asks for no list and keeps its 10
  // records.
  host::sprites::PutList("sprites/hud.txt").clear();
  gHUD.VidInit();
  EXPECT_EQ(static_cast<int>(host::Engine().calls.Count("pfnSPR_GetList")), lists);
  EXPECT_EQ(gHUD.m_iSpriteCount, 10);
  EXPECT_EQ(gHUD.GetSpriteIndex("number_3"), 3);
}

TEST_F(ClientHud, LaterVideoInitStaysInsideTheSpriteArrays) {
  Start();
  // The engine's list changes under the HUD: one more record of the HUD resolution than
  // the arrays were made for. Reloading the handles stops at the sprite count.
  auto &list = host::sprites::PutList("sprites/hud.txt");
  const client_sprite_t *before = list.data();
  // The record at 320 becomes a twelfth... (see next comment) — changing record 0 to 640 makes 11
  // records at the HUD resolution.
  list[0].iRes = 640;
  // The assertion confirms the change was made in place, with no reallocation.
  ASSERT_EQ(list.data(), before);
  gHUD.VidInit();
  EXPECT_EQ(gHUD.m_iSpriteCount, 10);
  EXPECT_EQ(gHUD.GetSpriteIndex("number_9"), 9);
}

TEST_F(ClientHud, SpriteLookupsOutsideTheListAreEmpty) {
  Start();
  // -1 and -100 fall below the list, and 10, 11 and 1000 fall at or past the count of 10; each
  // gives handle 0 and an all-zero rect.
  for (int index : {-1, -100, 10, 11, 1000}) {
    EXPECT_EQ(gHUD.GetSprite(index), 0) << index;
    const wrect_t &rc = gHUD.GetSpriteRect(index);
    EXPECT_EQ(rc.left | rc.right | rc.top | rc.bottom, 0) << index;
  }
  EXPECT_EQ(gHUD.GetSpriteIndex("missing"), -1);
  EXPECT_TRUE(host::Engine().console.Contains("GetSpriteIndex: missing sprite not found"));
}

TEST_F(ClientHud, MissingNumberZeroIsFatalWithTheExtendedEngine) {
  // The only record is at 320, so no sprite matches the HUD resolution and number_0 is not found.
  Start({Sprite("number_0", "320hud7", 320, {0, 10, 0, 12})});
  EXPECT_EQ(gHUD.m_iSpriteCount, 0);
  EXPECT_EQ(gHUD.m_HUD_number_0, -1);
  EXPECT_TRUE(host::Engine().console.Contains("GetSpriteIndex: number_0 sprite not found"));
  ASSERT_EQ(host::Engine().errors.Messages().size(), 1u);
  EXPECT_EQ(host::Engine().errors.Messages()[0], "Failed to get number_0 sprite index. Check your game data!");
  // The video init ended there: no gas puff.
  EXPECT_EQ(gHUD.m_hGasPuff, 0);
}

TEST_F(ClientHud, MissingNumberZeroWithoutTheExtendedEngineGoesOn) {
  // host_ver is created, then emptied. After binding, g_iQorv is 0 and the missing number_0 is no
  // longer fatal.
  host::Engine().cvars.Get("host_ver", "", 0, "");
  host::Engine().cvars.Set("host_ver", "");
  host::sprites::PutList("sprites/hud.txt") = {};
  host::ClientBindSteps steps;
  // Render, mobility and studio are left out; HUD init and video init still run.
  steps.render = steps.mobile = steps.studio = false;
  BindWith(steps);
  EXPECT_EQ(g_iQorv, 0);
  EXPECT_TRUE(host::Engine().errors.Messages().empty());
  EXPECT_EQ(gHUD.m_iFontWidth, 0);
  EXPECT_NE(gHUD.m_hGasPuff, 0);
}

// FailingAlloc has calloc's signature and always returns null, so allocating the HUD's sprite
// array fails.
void *FailingAlloc(size_t, size_t) { return nullptr; }

TEST_F(ClientHud, FailedSpriteAllocationStartsOverAtTheNextVideoInit) {
  CHud::s_pfnAllocSprites = FailingAlloc;
  Start();
  // calloc is put back before the checks, so the later VidInit and any following test allocate
  // normally.
  CHud::s_pfnAllocSprites = calloc;
  EXPECT_TRUE(host::Engine().console.Contains("CHud::VidInit(): Cannot allocate memory"));
  EXPECT_EQ(gHUD.m_iSpriteCount, 0);
  EXPECT_EQ(gHUD.m_pSpriteList, nullptr);
  EXPECT_EQ(gHUD.GetSprite(0), 0);

  gHUD.VidInit();
  EXPECT_EQ(gHUD.m_iSpriteCount, 10);
  EXPECT_EQ(gHUD.m_HUD_number_0, 0);
}

TEST_F(ClientHud, ZeroScreenWidthKeepsScaleOne) {
  host::SetWindowSize(0, 480);
  // A width of 0 leaves the scale at 1 instead of dividing by it. Later, 640 / 320 gives 2.
  Start();
  EXPECT_EQ(gHUD.m_flScale, 1.0f);
  // A HUD screen of half the video mode's width.
  host::SetWindowSize(320, 240);
  host::Engine().cvars.Set("vid_width", "640");
  gHUD.VidInit();
  EXPECT_EQ(gHUD.m_flScale, 2.0f);
}

TEST_F(ClientHud, HudDrawZeroDrawsNothingButTheLogoAnimates) {
  Start();
  CountingElement element;
  element.m_iFlags = HUD_ACTIVE;
  gHUD.AddHudElem(&element);
  host::Engine().cvars.Set("hud_draw", "0");
  gHUD.m_iLogo = 1;
  Draws().clear();
  gHUD.Redraw(2.0f, 0);
  EXPECT_EQ(element.draws, 0);
  // Frame k = (2.0 * 20) % 56 = 40: entry 40 of the table is 26, drawn as frame 25.
  ASSERT_FALSE(Draws().empty());
  // The logo frame is drawn at 608, 16 with no rect.
  EXPECT_EQ(Draws().back(), "SPR_DrawAdditive 25 608 16 null");
}

TEST_F(ClientHud, HideAllDrawsOnlyTheScoreboardOutsideIntermission) {
  Start();
  CountingElement plain, intermission;
  plain.m_iFlags = HUD_ACTIVE;
  intermission.m_iFlags = HUD_ACTIVE | HUD_INTERMISSION;
  gHUD.AddHudElem(&plain);
  gHUD.AddHudElem(&intermission);

  gHUD.m_iHideHUDDisplay = HIDEHUD_ALL;
  gHUD.m_Scoreboard.m_bShowscoresHeld = true;
  Draws().clear();
  gHUD.Redraw(2.0f, 0);
  ASSERT_FALSE(Draws().empty());
  EXPECT_EQ(Draws().front().compare(0, 14, "FillRGBABlend "), 0) << "the board's box";
  // Clearing showscores again keeps the board out of the later redraws.
  gHUD.m_Scoreboard.m_bShowscoresHeld = false;
  EXPECT_EQ(plain.draws + intermission.draws, 0);

  // During intermission the mask is ignored and only intermission elements draw.
  gHUD.Redraw(3.0f, 1);
  EXPECT_EQ(plain.draws, 0);
  EXPECT_EQ(intermission.draws, 1);

  gHUD.m_iHideHUDDisplay = 0;
  gHUD.Redraw(4.0f, 0);
  EXPECT_EQ(plain.draws, 1);
  EXPECT_EQ(intermission.draws, 2);
}

TEST_F(ClientHud, TimeNeverStepsBackwards) {
  Start();
  gHUD.Redraw(5.0f, 0);
  // Going back from 5 to 4 gives a delta of 0. Since the next step from 4 to 4.5 gives 0.5, the
  // earlier time was still taken as 4.
  gHUD.Redraw(4.0f, 0);
  EXPECT_EQ(gHUD.m_flTimeDelta, 0.0);
  gHUD.Redraw(4.5f, 0);
  EXPECT_DOUBLE_EQ(gHUD.m_flTimeDelta, 0.5);
}

TEST_F(ClientHud, FieldOfViewAndZoomSensitivity) {
  Start();
  host::Engine().cvars.Set("sensitivity", "3");
  struct Case {
    const char *default_fov;
    float lastfov;
    int fov;
    float sensitivity;
  };
  // Equal to the default, or 0, means 90 and a sensitivity of 0. With a zoom of 45 against 90, the
  // sensitivity is 45 / 90 * 3 * 1.2 = 1.8. Default "-10" with 90 gives 90 and 0.
  for (const Case &c : {Case{"0", 0.0f, 90, 0.0f}, Case{"90", 0.0f, 90, 0.0f}, Case{"90", 90.0f, 90, 0.0f},
                        Case{"90", 45.0f, 45, 45.0f / 90 * 3 * 1.2f},
                        // A default with no positive whole part counts as 90 for the sensitivity.
                        Case{"0", 45.0f, 45, 45.0f / 90 * 3 * 1.2f}, Case{"-10", 90.0f, 90, 0.0f},
                        Case{"0.5", 45.0f, 45, 45.0f / 90 * 3 * 1.2f}}) {
    SCOPED_TRACE(std::string(c.default_fov) + " / " + std::to_string(c.lastfov));
    host::Engine().cvars.Set("default_fov", c.default_fov);
    g_lastFOV = c.lastfov;
    gHUD.Think();
    EXPECT_EQ(gHUD.m_iFOV, c.fov);
    EXPECT_FLOAT_EQ(gHUD.m_flMouseSensitivity, c.sensitivity);
  }
}

TEST_F(ClientHud, FieldOfViewFromUnreadableNumbers) {
  Start();
  // A demo record is outside data: a field of view that is not a number counts as none.
  host::ClientEngine().demo_playing = true;
  uint32_t nan_bits = 0x7FC00000;
  memcpy(&g_demozoom, &nan_bits, sizeof(g_demozoom));
  gHUD.Think();
  EXPECT_EQ(gHUD.m_iFOV, 90);
  EXPECT_EQ(gHUD.m_flMouseSensitivity, 0.0f);

  host::ClientEngine().demo_playing = false;
  g_lastFOV = 0;
  // A huge default must not turn into a zero or negative field of view.
  host::Engine().cvars.Set("default_fov", "1e30");
  gHUD.Think();
  EXPECT_GT(gHUD.m_iFOV, 0);
  host::Engine().cvars.Set("default_fov", "nan");
  gHUD.Think();
  EXPECT_EQ(gHUD.m_iFOV, 90);
}

TEST_F(ClientHud, SpectatorBarsStayOutOfTheSinglePlayerEdition) {
  host::ClientEngine().game_directory = "/games/BMCAMP";
  Start();
  // A game directory ending in BMCAMP selects that game type, and the spectator bars are then
  // never added to the element list.
  EXPECT_EQ(gHUD.m_iGameType, GAME_BMCAMP);
  for (HUDLIST *p = gHUD.m_pHudList; p; p = p->pNext) EXPECT_NE(p->p, &gHUD.m_SpectatorGui);
}

TEST_F(ClientHud, EveryFrameTakesTheEnginesClientDataAndViewAngles) {
  Start();
  host::ClientEngine().client_data.iWeaponBits = static_cast<int>(0x80000001u);
  host::ClientEngine().client_data.origin[2] = 64.0f;
  host::ClientInput().view_angles[1] = 90.0f;
  host::ClientFrame();
  // The top bit of the weapon bits survives the copy.
  EXPECT_EQ(static_cast<uint32_t>(gHUD.m_iWeaponBits), 0x80000001u);
  EXPECT_EQ(gHUD.m_vecOrigin[2], 64.0f);
  EXPECT_EQ(gHUD.m_vecAngles[1], 90.0f);
  EXPECT_EQ(host::ClientEngine().client_data.fov, 0.0f) << "the engine's record is handed over as a copy";
}

TEST_F(ClientHud, ShutdownLeavesNoFileOpen) {
  Start();
  HUD_Shutdown();
  EXPECT_EQ(host::Engine().file_buffers.Open(), 0u);
  EXPECT_TRUE(host::Engine().calls.TakeFaults().empty());
  // Shutdown also leaves the particle manager pointer null.
  EXPECT_EQ(g_pParticleMan, nullptr);
}

}  // namespace

namespace {

// Trace of "Jan  1 2016": 115 * 365.25 = 42003.75, minus 41940, is 63.75, cut to 63. For "Mar  1
// 2024", the months before (59) and the leap day add 60.
TEST(ClientBuildNumber, DaysFromTheCompileDate) {
  struct Case {
    const char *date;
    int build;
  };
  // (year - 1901) * 365.25, months before, day - 1, the leap day after February, minus 41940.
  for (const Case &c : {Case{"Dec 14 2026", 4063}, Case{"Jan  1 2016", 63}, Case{"Mar  1 2024", 3045},
                        Case{"Feb 29 2024", 3044}, Case{"mar  1 2024", 3045},
                        // An unknown month counts as December.
                        Case{"Xyz  1 2024", 3320}, Case{"", 0}}) {
    EXPECT_EQ(HUD_BuildNumberForDate(c.date), c.build) << c.date;
  }
}

}  // namespace
