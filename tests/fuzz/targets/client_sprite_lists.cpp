// The client's sprite lists: "sprites/hud.txt" read at a video init, and a weapon's list
// ("sprites/weapon_NAME.txt") read when the weapon arrives, each as the engine hands it
// over after reading the file; then one client frame draws the HUD with what was read,
// unless the video init raised an error, on which the engine drops the connection.
//
// Every input starts from the game's sprites: the sprites it loaded are dropped after it,
// as a level change drops them, and the test weapon, and the HUD after its own list or
// when it holds any of them, are put back as the game's own list leaves them.
//
// Input: a selector byte (even: the HUD's list, odd: a weapon's), then the file.
#include <cstdint>
#include <string>
#include <vector>

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/ammo/ammo_history.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "host/client/client.h"
#include "host/core/engine.h"
#include "host/sprites/sprite_generator.h"
#include "host/sprites/sprite_list.h"
#include "host/sprites/sprites.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kWeaponId = 1;
constexpr char kHudList[] = "sprites/hud.txt";

// What the binding left: the size of the sprite table, the test weapon, the pickup
// history's gap (which only grows with the tallest weapon picture), the game's list.
struct BoundState {
  size_t sprites = 0;
  WEAPON weapon{};
  int history_gap = 0;
  std::vector<client_sprite_t> hud_list;
};

const BoundState &Bound() {
  static const BoundState bound = [] {
    BoundState state;
    state.sprites = host::sprites::LoadedCount();
    state.weapon = *gWR.GetWeapon(kWeaponId);
    state.history_gap = gHR.iHistoryGap;
    std::string why;
    auto records = host::ParseSpriteList(host::sprites::GeneratedFiles().at(kHudList), &why);
    if (!records) fuzz::Fail("the game's HUD list is refused: " + why);
    state.hud_list = std::move(*records);
    return state;
  }();
  return bound;
}

// The HUD's video init over the game's own list, as at the next level.
void RestartHud(const BoundState &bound) {
  host::sprites::PutList(kHudList) = bound.hud_list;
  gHUD.m_pSpriteList = nullptr;
  host::CurrentClient()->funcs.pHudVidInitFunc();
  if (!host::Engine().errors.Messages().empty() || gHUD.m_HUD_number_0 == -1)
    fuzz::Fail("the HUD did not start again over the game's list");
  if (host::sprites::LoadedCount() != bound.sprites) fuzz::Fail("the game's list loaded sprites the binding did not");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  const BoundState &bound = Bound();
  if (size < 1) return 0;
  const bool hud = (data[0] & 1) == 0;
  std::string why;
  auto records = host::ParseSpriteList(std::string(fuzz::Bytes(data + 1, size - 1)), &why);
  if (!records) return 0;  // the engine refuses the file; the client never sees it
  const std::string path = hud ? kHudList : "sprites/weapon_fuzz.txt";
  host::sprites::PutList(path) = std::move(*records);
  const size_t handed = host::sprites::ListReads(path);
  if (hud) {
    // The HUD keeps its list for the process; a new one is read as at the first video init.
    gHUD.m_pSpriteList = nullptr;
    host::CurrentClient()->funcs.pHudVidInitFunc();
  } else {
    WEAPON *weapon = gWR.GetWeapon(kWeaponId);
    snprintf(weapon->szName, sizeof(weapon->szName), "weapon_fuzz");
    weapon->iId = kWeaponId;
    gWR.LoadWeaponSprites(weapon);
  }
  // The client asked the engine for the list, which handed it the records.
  if (host::sprites::ListReads(path) > handed) fuzz::Reached();
  // On an error the engine drops the connection: no frame follows, and the HUD starts
  // afresh at the next level.
  const size_t before_frame = host::sprites::LoadedCount();
  if (host::Engine().errors.Messages().empty()) host::ClientFrame();
  // The HUD keeps what its list gave it and what the frame loaded: after a HUD list, a
  // frame that loaded a sprite or an error, it starts again over the game's list.
  const bool frame_loaded = host::sprites::LoadedCount() > before_frame;
  const bool restart = hud || frame_loaded || !host::Engine().errors.Messages().empty();
  fuzz::ForgetRecords();
  fuzz::ForgetSpritesSinceBinding();
  if (!hud) *gWR.GetWeapon(kWeaponId) = bound.weapon;
  if (restart) {
    RestartHud(bound);
    fuzz::ForgetRecords();
  }
  gHR.iHistoryGap = bound.history_gap;
  return 0;
}
