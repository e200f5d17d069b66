// A client spectating on the stand-in engine: players as entity records with names and
// teams, keys through the input commands, director messages, and readers of the draws.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cl_dll/player_info.h"
#include "engine/cl_entity.h"
#include "host/entities/entities.h"
#include "host/spectator/spectator_engine.h"
#include "hud_fixture.h"
#include "pm_shared/pm_shared.h"

namespace spectator_test {

using hud_test::Msg;

class SpectatorTest : public hud_test::HudTest {
 protected:
  void SetUp() override {
    hud_test::HudTest::SetUp();
    host::Engine().cvars.Get("developer", "0", 0, "developer mode");
    host::Engine().cvars.SetValue("developer", 1.0f);
    host::ClientEngine().spectate_only = true;
    host::ClientEngine().level_name = "maps/de_x.bsp";
  }

  // A living player of a team, named, at an origin.
  static cl_entity_t &Player(int index, const char *name, int team = 0, float x = 0, float y = 0, float z = 0) {
    cl_entity_t &ent = host::Entities().Make(index);
    ent.player = 1;
    ent.curstate.solid = 3;
    ent.origin[0] = x;
    ent.origin[1] = y;
    ent.origin[2] = z;
    Name(index, name);
    g_PlayerExtraInfo[index].teamnumber = static_cast<int16_t>(team);
    return ent;
  }
  // A key pressed and released at that client time.
  static void Press(const char *key, double time) {
    Frame(time);
    Cmd(std::string("+") + key);
    Cmd(std::string("-") + key);
  }
  static void Director(const Msg &msg) {
    std::vector<uint8_t> bytes = msg.Bytes();
    HUD_DirectorMessage(static_cast<int>(bytes.size()), bytes.empty() ? nullptr : bytes.data());
  }
  static bool Printed(const std::string &line) {
    for (const std::string &l : Console()) {
      if (l == line) return true;
    }
    return false;
  }
  // The characters drawn on a row from x0 on (before x1), left to right.
  static std::string TextOnRow(int y, int x0 = 0, int x1 = 100000) {
    std::vector<std::pair<int, char>> chars;
    for (const std::string &line : DrawsStartingWith("DrawCharacter ")) {
      int x = 0, cy = 0, c = 0;
      if (std::sscanf(line.c_str(), "DrawCharacter %d %d %d", &x, &cy, &c) == 3 && cy == y && x >= x0 && x < x1)
        chars.emplace_back(x, static_cast<char>(c));
    }
    std::sort(chars.begin(), chars.end());
    std::string text;
    for (const auto &entry : chars) text += entry.second;
    return text;
  }
  static int Count(const std::string &prefix) { return static_cast<int>(DrawsStartingWith(prefix).size()); }
};

}  // namespace spectator_test
