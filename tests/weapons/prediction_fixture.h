// The client library linked into the test program and bound whole, with the weapons' view
// models named in the engine's model table; commands go through the engine's command
// runner (host/weapons).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cl_dll/weapons/weapon_prediction.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/weapons/weapon_runner.h"
#include "host/weapons/weapons_engine.h"
#include "tests/support/linked_client_test.h"

class Prediction : public qorv_test::LinkedClientTest {
 protected:
  void SetUp() override { Bind(); }

  // The whole binding, HUD_Init (which reads the game folder) included.
  void Bind(const char *game_directory = "bmark") {
    for (const char *model : kViewModels) host::Engine().models.Add(model);
    host::ClientEngine().game_directory = game_directory;
    BindWith();
    host::Engine().clock.Set(1.0);
  }

  static int Model(const char *name) { return host::Engine().models.Find(name); }

  // Holding a weapon: its identifier in the client data and in its record (with the
  // clip, -1 for none), the player may shoot, a view model is set.
  static void Hold(int id, int iuser3 = 1, int clip = -1) {
    local_state_t &from = host::Weapons().from;
    from.client.m_iId = id;
    from.client.iuser3 = iuser3;
    from.client.viewmodel = Model("models/v_knife.mdl");
    from.weapondata[id].m_iId = id;
    from.weapondata[id].m_iClip = clip;
  }

  static void Run(int count, int buttons, int msec = 10, int runfuncs = 1) {
    ASSERT_TRUE(host::Weapons().Run(count, static_cast<uint16_t>(buttons), static_cast<uint8_t>(msec), runfuncs));
  }
  // Runs 10 ms commands with the buttons until one plays an animation; its animations.
  static std::vector<std::string> RunUntilPlayed(int buttons, int most = 2000) {
    for (int i = 0; i < most; ++i) {
      Run(1, buttons);
      if (!Anims().empty()) return Anims();
    }
    ADD_FAILURE() << "no animation in " << most << " commands";
    return {};
  }
  static void Select(int id) { host::Weapons().select = static_cast<uint8_t>(id); }

  static local_state_t &From() { return host::Weapons().from; }
  static const local_state_t &To() { return host::Weapons().to; }
  static const weapon_data_t &Record(int id) { return host::Weapons().to.weapondata[id]; }
  static const std::vector<std::string> &Anims() { return host::WeaponEngine().weapon_anims; }
  static const std::vector<std::string> &Sounds() { return host::ClientEngine().sounds; }

  static constexpr const char *kViewModels[] = {"models/v_knife.mdl",     "models/shield/v_shield_knife.mdl",
                                                "models/v_c4.mdl",        "models/v_hegrenade.mdl",
                                                "models/v_flashbang.mdl", "models/v_smokegrenade.mdl",
                                                "models/v_m4a1.mdl",      "models/v_usp.mdl",
                                                "models/v_ak47.mdl",      "models/v_glock18.mdl",
                                                "models/v_deagle.mdl"};
};
