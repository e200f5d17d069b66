// The client library linked into the test program, bound to the stand-in engine's client
// tables step by step or whole over HUD sprite records the test chooses.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/sprites/sprites.h"
#include "tests/support/linked_client_test.h"

class ClientTest : public qorv_test::LinkedClientTest {
 protected:
  // The engine's binding up to Initialize(7) and, unless told otherwise,
  // HUD_GetRenderInterface(37).
  void Bind(bool render = true) {
    host::ClientBindSteps steps;
    steps.render = render;
    steps.mobile = steps.studio = steps.init = steps.vid_init = false;
    BindWith(steps);
  }

  int Mobility() {
    mobile = host::MakeClientMobileTable();
    return HUD_MobilityInterface(&mobile);
  }

  // The whole binding, HUD_Init and a first video init included, over the given HUD
  // sprite records.
  void Start(const std::vector<client_sprite_t> &sprites = DefaultSprites()) {
    host::sprites::PutList("sprites/hud.txt") = sprites;
    BindWith(host::ClientBindSteps{});
  }

  static client_sprite_t Sprite(const char *name, const char *file, int res, wrect_t rc) {
    client_sprite_t s{};
    snprintf(s.szName, sizeof(s.szName), "%s", name);
    snprintf(s.szSprite, sizeof(s.szSprite), "%s", file);
    s.iRes = res;
    s.rc = rc;
    return s;
  }

  // The ten digits at 640 (20 x 24 cells), with a 320 record in between that must be skipped.
  static std::vector<client_sprite_t> DefaultSprites() {
    std::vector<client_sprite_t> list;
    list.push_back(Sprite("number_0", "320hud7", 320, {0, 10, 0, 12}));
    for (int d = 0; d < 10; ++d) {
      const std::string name = "number_" + std::to_string(d);
      list.push_back(Sprite(name.c_str(), "640hud7", 640, {d * 20, d * 20 + 20, 0, 24}));
    }
    return list;
  }

  static std::vector<std::string> &Draws() { return host::ClientEngine().draws; }
  static std::vector<std::string> ConsoleLines() { return host::Engine().console.Lines(); }

  mobile_engfuncs_t mobile{};
};
