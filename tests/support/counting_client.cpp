#include "tests/support/counting_client.h"

#include <cstdio>
#include <string>

#include "cl_dll/hud.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/ref/renderer.h"
#include "host/sprites/sprites.h"
#include "tests/support/linked_client.h"

namespace qorv_test {

client_sprite_t HudSprite(const char *name, wrect_t rc) {
  client_sprite_t sprite{};
  // snprintf cuts a long name to fit szName and always ends it with a terminator.
  std::snprintf(sprite.szName, sizeof(sprite.szName), "%s", name);
  std::snprintf(sprite.szSprite, sizeof(sprite.szSprite), "640hud1");
  sprite.iRes = 640;
  sprite.rc = rc;
  return sprite;
}

bool BindCountingClient(const std::vector<client_sprite_t> &extra_hud_sprites) {
  // The lambda runs only on the first call, so only that call's extra records reach the lists;
  // every later call returns the same answer whatever it passes.
  static const bool bound = [&] {
    std::vector<client_sprite_t> hud;
    for (int d = 0; d < 10; ++d)
      hud.push_back(HudSprite(("number_" + std::to_string(d)).c_str(), {d * 20, d * 20 + 20, 0, 24}));
    for (int n = 1; n <= 5; ++n)
      hud.push_back(HudSprite(("bucket" + std::to_string(n)).c_str(), {n * 20, n * 20 + 20, 24, 44}));
    hud.push_back(HudSprite("selection", {0, 170, 44, 89}));
    hud.push_back(HudSprite("secammo", {0, 28, 89, 109}));
    // The weapons' own lists name the same sprites: pictures, ammunition and crosshairs.
    std::vector<client_sprite_t> weapon;
    for (const char *name : {"weapon", "weapon_s"}) weapon.push_back(HudSprite(name, {0, 170, 44, 89}));
    for (const char *name : {"ammo", "ammo2", "crosshair"}) weapon.push_back(HudSprite(name, {0, 24, 89, 113}));
    hud.insert(hud.end(), weapon.begin(), weapon.end());
    hud.insert(hud.end(), extra_hud_sprites.begin(), extra_hud_sprites.end());
    // hud.txt gets every record, including the weapon ones and the extras, so the sprite-count
    // check below compares against hud.size(); weapon.txt gets only the weapon records.
    host::sprites::PutList("sprites/hud.txt") = hud;
    host::sprites::PutList("sprites/weapon.txt") = weapon;
    host::SetWindowSize(1280, 1024);
    host::ClientEngine().level_name = "maps/ab_test.bsp";
    const bool ok = BindLinkedClient().Bound();
    // Recording is switched off only after the binding, so the binding's own calls are logged,
    // while later frames only add to the count.
    host::Engine().calls.SetRecording(false);
    // The HUD took the list: every record's sprite loaded, the digits' width known.
    return ok && gHUD.m_iSpriteCount == static_cast<int>(hud.size()) && gHUD.m_iFontWidth > 0;
  }();
  return bound;
}

uint64_t EngineCalls() { return host::Engine().calls.Total(); }

// The previous recording flag is saved and restored, so a benchmark stays in count-only mode after
// the step.
std::vector<std::string> RecordCalls(const std::function<void()> &step) {
  host::CallLog &calls = host::Engine().calls;
  const bool recording = calls.Recording();
  // Clearing before the step keeps earlier calls out of the result, and clearing after it leaves
  // the log empty for whoever reads it next.
  calls.Clear();
  calls.SetRecording(true);
  step();
  calls.SetRecording(recording);
  std::vector<std::string> made = calls.Calls();
  calls.Clear();
  return made;
}

}  // namespace qorv_test
