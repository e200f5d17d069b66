// Holding one of the 24 firearms, prepared and ready to fire, with the fire events the
// engine queued and the spread offsets a shot of a given seed takes. Every firearm's view
// model is named, so a deploy keeps a view model and the weapon frames go on running.
#pragma once

#include <string>
#include <vector>

#include "dlls/player.h"
#include "dlls/weapons.h"
#include "host/client/client.h"
#include "tests/weapons/prediction_fixture.h"

class Firearm : public Prediction {
 protected:
  void SetUp() override {
    for (const char *model : {"models/v_p228.mdl",
                              "models/v_scout.mdl",
                              "models/v_xm1014.mdl",
                              "models/v_mac10.mdl",
                              "models/v_aug.mdl",
                              "models/v_elite.mdl",
                              "models/v_fiveseven.mdl",
                              "models/v_ump45.mdl",
                              "models/v_sg550.mdl",
                              "models/v_galil.mdl",
                              "models/v_famas.mdl",
                              "models/v_awp.mdl",
                              "models/v_mp5.mdl",
                              "models/v_m249.mdl",
                              "models/v_m3.mdl",
                              "models/v_tmp.mdl",
                              "models/v_g3sg1.mdl",
                              "models/v_sg552.mdl",
                              "models/v_p90.mdl",
                              "models/shield/v_shield_glock18.mdl",
                              "models/shield/v_shield_usp.mdl"}) {
      host::Engine().models.Add(model);
    }
    Prediction::SetUp();
  }

  // Holding the weapon with this clip, on ground and standing, not zoomed by the server,
  // prepared by one idle command from an otherwise empty state; its idle time far away,
  // every timer ready.
  static CBasePlayerWeapon &Ready(int id, int clip, int iuser3 = 1) {
    From() = local_state_t{};
    Hold(id, iuser3, clip);
    ServerFOV(90);
    From().client.flags = FL_ONGROUND;
    From().weapondata[id].m_flTimeWeaponIdle = 50.0f;
    Run(1, 0, 0);
    return *g_pWpns[id];
  }

  static CBasePlayer &Player() { return *UTIL_PlayerByIndex(1); }

  // One command with the attack held and the shared random seed, taking no time.
  static void Fire(unsigned int seed = 7, int buttons = BUTTON_ATTACK) {
    host::Weapons().next_seed = seed;
    Run(1, buttons, 0);
  }
  // Releases the trigger for one command taking no time.
  static void Release() { Run(1, 0, 0); }

  static void Speed(float x, float y = 0.0f) {
    From().client.velocity[0] = x;
    From().client.velocity[1] = y;
  }
  // The field of view the server set and the client data carries.
  static void ServerFOV(int fov) {
    ASSERT_EQ(host::DeliverUserMessage("SetFOV", {static_cast<uint8_t>(fov)}), 1);
    From().client.fov = static_cast<float>(fov);
  }
  // The ammunition counters of every kind and the held weapon's reserve (type 1).
  static void Reserve(int count) {
    local_state_t &from = From();
    from.client.ammo_shells = from.client.ammo_nails = from.client.ammo_cells = from.client.ammo_rockets = count;
    for (int axis = 0; axis < 3; ++axis)
      from.client.vuser2[axis] = from.client.vuser3[axis] = static_cast<float>(count);
    from.client.vuser4[0] = 1;
    from.client.vuser4[1] = static_cast<float>(count);
  }

  static const std::vector<host::PlayedEvent> &Events() { return host::Engine().events.Queue(); }
  static std::vector<std::string> Scripts() {
    std::vector<std::string> out;
    for (const host::PlayedEvent &event : Events()) out.push_back(event.script);
    return out;
  }

  struct Offsets {
    float x, y;
  };
  // FireBullets3's offsets of a shot of spread 1 with the seed: a shot of spread s
  // carries s times these.
  static Offsets UnitSpread(unsigned int seed) {
    entvars_t attacker{};
    const Vector v = CBaseEntity().FireBullets3(Vector(), Vector(), 1.0f, 8192, 1, BULLET_PLAYER_9MM, 1, 1.0f,
                                                &attacker, false, static_cast<int>(seed));
    return {v.x, v.y};
  }
  // The spread the last event of the weapon's script carried, from its offsets.
  static float EventSpread(unsigned int seed) {
    EXPECT_FALSE(Events().empty());
    if (Events().empty()) return -1.0f;
    const Offsets unit = UnitSpread(seed);
    return Events().back().fparam1 / unit.x;
  }
};
