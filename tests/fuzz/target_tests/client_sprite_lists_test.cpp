// The client_sprite_lists target: no frame is drawn on a HUD whose video init failed, and
// every input starts from the HUD, test weapon and sprite table the binding left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/ammo/ammo_history.h"
#include "cl_dll/hud.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/sprites/sprite_generator.h"
#include "host/sprites/sprite_list.h"
#include "host/sprites/sprites.h"
#include "tests/fuzz/fuzz_inputs.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// An input: the selector byte, then a list of the records, each "NAME SPRITE" at 640.
std::string SpriteListsInput(bool hud, const std::vector<std::pair<std::string, std::string>> &records) {
  std::string text = std::string(1, hud ? '\0' : '\1') + "sprites " + std::to_string(records.size()) + "\n{\n";
  for (const auto &[name, sprite] : records) text += "\"" + name + "\" 640 \"" + sprite + "\" 0 20 0 24\n";
  return text + "}\n";
}

// The game's HUD list with "number_0" two pixels wider: every sprite it names is the
// game's, and the HUD starts without an error, on a font of its own.
std::string SpriteListsWiderDigits() {
  std::string why;
  auto records = host::ParseSpriteList(host::sprites::GeneratedFiles().at("sprites/hud.txt"), &why);
  if (!records) return {};
  for (client_sprite_t &record : *records)
    if (std::string(record.szName) == "number_0") record.rc.right += 2;
  return std::string(1, '\0') + host::EncodeSpriteList(*records);
}

std::vector<HSPRITE> SpriteListsHudHandles() {
  return std::vector<HSPRITE>(gHUD.m_rghSprites, gHUD.m_rghSprites + gHUD.m_iSpriteCount);
}

TEST(ClientSpriteListsTarget, AHudThatDidNotStartDrawsNoFrameAndTheNextInputFindsItStarted) {
  fuzz::BindClient();
  host::Engine().clock.Set(5.0);
  fuzz::Feed(FuzzInput_client_sprite_lists, SpriteListsInput(true, {{"number_1", "640hud1"}, {"bucket1", "640hud1"}}));
  EXPECT_NE(gHUD.m_flTime, 5.0f) << "a frame was drawn on the HUD whose video init failed";
  EXPECT_NE(host::ClientEngine().client_time, 5.0f);

  host::Engine().clock.Set(6.0);
  fuzz::Feed(FuzzInput_client_sprite_lists,
             std::string(1, '\1') + host::sprites::GeneratedFiles().at("sprites/weapon_ak47.txt"));
  EXPECT_NE(gHUD.m_HUD_number_0, -1);
  EXPECT_EQ(gHUD.m_iFontWidth, 20);
  EXPECT_EQ(gHUD.m_flTime, 6.0f) << "the started HUD draws its frame";
}

// Inputs naming sprites the game does not have, or the game's sprites in other
// rectangles, leave the table, the HUD and the test weapon as the binding left them, so
// the next sprite loaded gets the handle it would get right after binding.
TEST(ClientSpriteListsTarget, EveryInputStartsFromTheSpritesOfTheBinding) {
  fuzz::BindClient();
  const size_t bound = host::sprites::LoadedCount();
  const std::vector<HSPRITE> hud_handles = SpriteListsHudHandles();
  const WEAPON weapon = *gWR.GetWeapon(1);
  const int font_width = gHUD.m_iFontWidth;
  const int history_gap = gHR.iHistoryGap;
  const std::string inputs[] = {
      SpriteListsWiderDigits(),
      SpriteListsInput(true, {{"number_0", "fuzz_a"}, {"bucket1", "640hud1"}}),
      SpriteListsInput(false, {{"weapon", "fuzz_b"}, {"weapon_s", "fuzz_c"}, {"crosshair", "640hud1"}}),
      SpriteListsInput(true, {{"number_1", "fuzz_d"}}),
      std::string(1, '\1') + host::sprites::GeneratedFiles().at("sprites/weapon_knife.txt"),
  };
  for (const std::string &input : inputs) {
    fuzz::Feed(FuzzInput_client_sprite_lists, input);
    EXPECT_EQ(host::sprites::LoadedCount(), bound) << input;
    EXPECT_EQ(SpriteListsHudHandles(), hud_handles) << input;
    EXPECT_EQ(gHUD.m_iFontWidth, font_width) << input;
    EXPECT_EQ(gHR.iHistoryGap, history_gap) << input;
    const WEAPON &now = *gWR.GetWeapon(1);
    EXPECT_EQ(now.iId, weapon.iId) << input;
    EXPECT_EQ(now.hActive, weapon.hActive) << input;
    EXPECT_EQ(now.hInactive, weapon.hInactive) << input;
    EXPECT_EQ(now.hCrosshair, weapon.hCrosshair) << input;
  }
  EXPECT_EQ(host::sprites::Load("sprites/fuzz_e.spr"), static_cast<HSPRITE>(bound + 1));
}

}  // namespace
