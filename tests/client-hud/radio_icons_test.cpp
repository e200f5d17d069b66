// Radio sentences and reload sounds, the scenario icon and the night vision.
#include <algorithm>
#include <string>

#include "cl_dll/player_info.h"
#include "engine/dlight.h"
#include "engine/efx_api.h"
#include "engine/event_api.h"
#include "engine/tempent.h"
#include "host/client/match_engine.h"
#include "host/core/engine.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

class RadioIcons : public HudTest {
 protected:
  static bool Played(const std::string &sound) {
    return std::find(Sounds().begin(), Sounds().end(), sound) != Sounds().end();
  }
};

// SendAudio carries a player byte, a sentence name and a pitch short. A leading "%" is dropped
// only when a "!" follows it, so "%MRAD_X" plays as it came. The played entry gets a volume of 1
// and a "pitch" suffix.
TEST_F(RadioIcons, SentencesLoseThePercentBeforeTheirBang) {
  ASSERT_EQ(Send("SendAudio", Msg().Byte(3).Str("%!MRAD_FIREINHOLE").Short(100)), 1);
  EXPECT_TRUE(Played("!MRAD_FIREINHOLE 1 pitch 100"));
  // A radio sentence also sets its sender's radarflashes in g_PlayerExtraInfo; player 3 here.
  EXPECT_EQ(g_PlayerExtraInfo[3].radarflashes, 22);
  ASSERT_EQ(Send("SendAudio", Msg().Byte(3).Str("%MRAD_X").Short(90)), 1);
  EXPECT_TRUE(Played("%MRAD_X 1 pitch 90"));
  // With every field missing, the sound still plays; the name is empty and the pitch reads -1.
  ASSERT_EQ(Send("SendAudio", Msg()), 1);
  EXPECT_TRUE(Played(" 1 pitch -1")) << "an empty message broadcasts an empty name";
}

// ReloadSound takes a volume byte, then a byte that chooses the sound. 255 with 0 plays the shot
// reload at volume 1. 51 with 1 plays the generic reload at 0.2, which is 51 / 255. An empty
// message plays the generic reload at full volume.
TEST_F(RadioIcons, ReloadSounds) {
  ASSERT_EQ(Send("ReloadSound", Msg().Byte(255).Byte(0)), 1);
  EXPECT_TRUE(Played("weapons/generic_shot_reload.wav 1"));
  ASSERT_EQ(Send("ReloadSound", Msg().Byte(51).Byte(1)), 1);
  EXPECT_TRUE(Played("weapons/generic_reload.wav 0.2"));
  ASSERT_EQ(Send("ReloadSound", Msg()), 1);
  EXPECT_TRUE(Played("weapons/generic_reload.wav 1"));
}

// Scenario sends an active byte, a sprite name, an alpha byte and two shorts. The round clock is
// sent first because the icon is placed against the clock's right edge.
TEST_F(RadioIcons, TheScenarioIconSettlesAtOneHundredBesideTheClock) {
  ASSERT_EQ(Send("RoundTime", Msg().Short(615)), 1);
  ASSERT_EQ(Send("Scenario", Msg().Byte(1).Str("hostage").Byte(255).Short(0).Short(0)), 1);
  // About twenty frames, 0.01 s apart, pass before the icon's colour is read. The alpha sent was
  // 255, yet the colour reads 100 62 0.
  for (double t = 1.0; t < 1.2; t += 0.01) Frame(t);
  // x = 1.5 x 20 + the clock's right edge 377; y = 444 - (32 - 24) / 2.
  EXPECT_EQ(ColourOf(Additive(407, 440, Rect("hostage"))), "100 62 0");
  // A Scenario whose active byte is 0 takes the icon away on the next frame.
  ASSERT_EQ(Send("Scenario", Msg().Byte(0)), 1);
  Frame(1.3);
  EXPECT_EQ(ColourOf(Additive(407, 440, Rect("hostage"))), "");
}

// Each nvgadjustup or nvgadjustdown step moves m_iAlpha by 10. The value the test sets before
// turning night vision on becomes the alpha of the full-screen blend.
TEST_F(RadioIcons, NightVisionStrengthAndTint) {
  gHUD.m_NVG.m_iAlpha = 210;
  Cmd("nvgadjustup");
  EXPECT_EQ(gHUD.m_NVG.m_iAlpha, 220);
  Cmd("nvgadjustup");
  // From 220 a further step up leaves 220, the upper cap.
  EXPECT_EQ(gHUD.m_NVG.m_iAlpha, 220);
  gHUD.m_NVG.m_iAlpha = 40;
  Cmd("nvgadjustdown");
  EXPECT_EQ(gHUD.m_NVG.m_iAlpha, 30);
  gHUD.m_NVG.m_iAlpha = 110;

  ASSERT_EQ(Send("NVGToggle", Msg().Byte(1)), 1);
  Frame(2.0);
  // The full-screen green blend takes its alpha, 110, from m_iAlpha.
  EXPECT_TRUE(Drew("FillRGBABlend 0 0 640 480 50 225 50 110"));
  dlight_t *light = gHUD.m_NVG.m_pLight;
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->color.g, 255);
  EXPECT_GE(light->radius, 750.0f);
  EXPECT_LE(light->radius, 800.0f);
  // A later frame keeps using the light it already holds and does not allocate a new one.
  Frame(2.5);
  EXPECT_EQ(gHUD.m_NVG.m_pLight, light) << "one light kept";

  // Turning night vision off sets the held light's die to 0 and clears m_pLight.
  ASSERT_EQ(Send("NVGToggle", Msg().Byte(0)), 1);
  EXPECT_EQ(light->die, 0.0f) << "ended at once";
  EXPECT_EQ(gHUD.m_NVG.m_pLight, nullptr);
  Frame(3.0);
  EXPECT_FALSE(Drew("FillRGBABlend 0 0 640 480 50 225 50 110"));
}

// With cl_fancy_nvg 1, each frame allocates a fresh light and m_pLight holds none. Two frames give
// two allocations.
TEST_F(RadioIcons, FancyNightVisionLightsEveryFrame) {
  Cmd("cl_fancy_nvg 1");
  ASSERT_EQ(Send("NVGToggle", Msg()), 1) << "an empty message counts as on";
  const int before = host::MatchEngine().light_allocations;
  Frame(2.0);
  Frame(2.05);
  EXPECT_EQ(host::MatchEngine().light_allocations, before + 2);
  EXPECT_EQ(gHUD.m_NVG.m_pLight, nullptr);
}

// The engine's model and sprite look-ups of the talking icon, answered by the test.
int g_model_lookups = 0, g_sprites_made = 0;
// Counts each model lookup. Only the talking-icon sprite path gets index 7; any other name gets 0.
int VoiceIconModel(const char *name) {
  ++g_model_lookups;
  return std::string(name) == "sprites/voiceicon.spr" ? 7 : 0;
}
// Counts each sprite request. Model 7 at frame rate 0 gets the one static entity back, so a second
// call returns the icon the HUD set up.
TEMPENTITY *VoiceIconSprite(float *origin, int model, float framerate) {
  ++g_sprites_made;
  static TEMPENTITY entity;
  return model == 7 && framerate == 0.0f ? &entity : nullptr;
}

// Voice asks the engine nothing for indices outside 1..63. For 63 it marks the player talking and
// makes one sprite, attached to that client and set to die 60 s after the HUD time.
TEST_F(RadioIcons, TalkingIconsForPlayersOneToSixtyThree) {
  gEngfuncs.pEventAPI->EV_FindModelIndex = VoiceIconModel;
  gEngfuncs.pEfxAPI->R_DefaultSprite = VoiceIconSprite;
  for (int index : {0, 64, 255, -1}) {
    SCOPED_TRACE(index);
    gHUD.m_Radio.Voice(index, true);
  }
  EXPECT_EQ(g_model_lookups, 0) << "outside 1..63 nothing is asked";
  EXPECT_FALSE(g_PlayerExtraInfo[64].talking);

  gHUD.m_Radio.Voice(63, true);
  EXPECT_TRUE(g_PlayerExtraInfo[63].talking);
  EXPECT_EQ(g_model_lookups, 1);
  EXPECT_EQ(g_sprites_made, 1);
  // This direct call also raises g_sprites_made; the counter is set back to 1 before the next
  // check.
  TEMPENTITY *icon = VoiceIconSprite(nullptr, 7, 0.0f);
  EXPECT_EQ(icon->clientIndex, 63);
  EXPECT_EQ(icon->flags, 0x98000);
  EXPECT_FLOAT_EQ(icon->tentOffset[2], 40.0f);
  EXPECT_FLOAT_EQ(icon->entity.curstate.scale, 0.6f);
  EXPECT_EQ(icon->entity.curstate.rendermode, kRenderTransAdd);
  EXPECT_FLOAT_EQ(icon->die, gHUD.m_flTime + 60.0f);
  // The icon's callback keeps die nonzero while its player's talking flag is set. It sets die to 0
  // once the flag is cleared.
  icon->callback(icon, 0.0f, 0.0f);
  EXPECT_NE(icon->die, 0.0f) << "kept while talking";
  g_sprites_made = 1;
  gHUD.m_Radio.Voice(63, true);
  EXPECT_EQ(g_sprites_made, 1) << "already talking";
  gHUD.m_Radio.Voice(63, false);
  EXPECT_FALSE(g_PlayerExtraInfo[63].talking);
  icon->callback(icon, 0.0f, 0.0f);
  EXPECT_EQ(icon->die, 0.0f) << "ends once its player is silent";
}

TEST_F(RadioIcons, NoTalkingIconWithoutItsModel) {
  // The baseline already holds the lookups made during the HUD reset. The Voice call must add
  // exactly one lookup, and since that lookup gives no model, no sprite is requested.
  const size_t lookups = host::Engine().calls.Count("EV_FindModelIndex");  // the HUD reset's shells too
  gHUD.m_Radio.Voice(5, true);
  EXPECT_FALSE(g_PlayerExtraInfo[5].talking);
  EXPECT_EQ(host::Engine().calls.Count("EV_FindModelIndex"), lookups + 1);
  EXPECT_EQ(host::Engine().calls.Count("R_DefaultSprite"), 0u) << "no sprite asked for";
}

}  // namespace
