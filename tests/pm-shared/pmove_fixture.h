// The client library linked into the test program and bound whole; the stand-in engine's
// movement record (host/pmove) carries commands into the client's movement code in the
// box world. Each test runs in its own process, so the world starts fresh too.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player_move.h"
#include "host/client/client_engine.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "tests/support/linked_client_test.h"

class PmoveTest : public qorv_test::LinkedClientTest {
 protected:
  // A standing player's origin above the floor it stands on: its hull's half height and
  // the 1/32 a trace stops short of a surface.
  static constexpr float kStand = 36.0f + 1.0f / 32;

  // The client bound as a map load leaves it: PM_Init over whatever game files are put.
  void SetUp() override {
    BindWith();
    host::ClientInput().max_speed = 0.0f;
  }

  static playermove_t &Pm() { return host::PlayerMoveRecord(); }

  // An empty world and a fresh record handed to the movement code again, for the next
  // case of a table.
  void Fresh() {
    host::World().Clear();
    host::ResetPlayerMove();
    host::InitClientMovement(funcs);
  }

  static void Box(float x1, float y1, float z1, float x2, float y2, float z2, const char *texture = "concrete",
                  int entity = 0, int player = 0) {
    host::Brush brush;
    brush.mins = {x1, y1, z1};
    brush.maxs = {x2, y2, z2};
    brush.texture = texture;
    ASSERT_EQ(host::World().AddBrush(brush, entity, player), "");
    host::RefreshEntityLists();
  }

  static void Ramp(float x1, float y1, float z1, float x2, float y2, float z2, host::Rise rise) {
    host::Brush brush;
    brush.mins = {x1, y1, z1};
    brush.maxs = {x2, y2, z2};
    brush.rise = rise;
    brush.texture = "concrete";
    ASSERT_EQ(host::World().AddBrush(brush, 0, 0), "");
    host::RefreshEntityLists();
  }

  static void Water(float x1, float y1, float z1, float x2, float y2, float z2, int contents = CONT_WATER) {
    ASSERT_EQ(host::World().AddLiquid({x1, y1, z1}, {x2, y2, z2}, contents), "");
    host::RefreshEntityLists();
  }

  static void Ladder(float x1, float y1, float z1, float x2, float y2, float z2) {
    ASSERT_EQ(host::World().AddLadder({x1, y1, z1}, {x2, y2, z2}), "");
    host::RefreshEntityLists();
  }

  // A wide floor whose top is z 0.
  static void Floor(const char *texture = "concrete") { Box(-2048, -2048, -16, 2048, 2048, 0, texture); }

  static void Place(float x, float y, float z) {
    Pm().origin[0] = x;
    Pm().origin[1] = y;
    Pm().origin[2] = z;
  }
  static void StandAt(float x, float y, float floor = 0.0f) { Place(x, y, floor + kStand); }
  static void SetVelocity(float x, float y, float z) {
    Pm().velocity[0] = x;
    Pm().velocity[1] = y;
    Pm().velocity[2] = z;
  }
  static void Face(float yaw, float pitch = 0.0f) {
    host::ClientInput().view_angles[0] = pitch;
    host::ClientInput().view_angles[1] = yaw;
  }

  // Commands of the engine's kind, at the engine's view angles.
  void Run(int count, float forward, float side = 0.0f, int buttons = 0, int msec = 10, float up = 0.0f) {
    for (int i = 0; i < count; ++i) {
      usercmd_t cmd{};
      cmd.msec = static_cast<uint8_t>(msec);
      for (int k = 0; k < 3; ++k) cmd.viewangles[k] = host::ClientInput().view_angles[k];
      cmd.forwardmove = forward;
      cmd.sidemove = side;
      cmd.upmove = up;
      cmd.buttons = static_cast<uint16_t>(buttons);
      host::RunMoveCommand(funcs, cmd);
    }
  }

  static float HorizontalSpeed() { return std::hypot(Pm().velocity[0], Pm().velocity[1]); }

  static const std::vector<std::string> &Sounds() { return host::ClientEngine().sounds; }
  // The movement sounds whose file name starts with `prefix`.
  static std::vector<std::string> SoundsOf(const std::string &prefix) {
    std::vector<std::string> found;
    for (const std::string &sound : Sounds()) {
      if (sound.compare(0, prefix.size(), prefix) == 0) found.push_back(sound);
    }
    return found;
  }
};
