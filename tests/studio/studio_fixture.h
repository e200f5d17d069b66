// The client library linked in, bound with its studio interface to the stand-in engine's
// studio table (no video init), and models of the studio model generator in the game
// folder.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cl_dll/studio/game_studio_model_renderer.h"
#include "cl_dll/studio/studio_poses.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/players/players.h"
#include "host/studio/studio_engine.h"
#include "host/studio/studio_generator.h"
#include "tests/support/linked_client_test.h"

class StudioTest : public qorv_test::LinkedClientTest {
 protected:
  void SetUp() override {
    host::ClientBindSteps steps;
    steps.vid_init = false;
    BindWith(steps);
  }

  // Writes a generated model into the game folder and names it in the model table.
  static int PutModel(const host::studio::ModelSpec &spec, const std::string &path) {
    const host::studio::StudioFiles files = host::studio::Write(spec, path);
    return PutFiles(files, path);
  }
  static int PutModel(const std::string &preset, const std::string &path) {
    return PutModel(*host::studio::Preset(preset), path);
  }
  static int PutFiles(const host::studio::StudioFiles &files, const std::string &path) {
    host::Engine().files.Put(path, std::string(files.model.begin(), files.model.end()));
    if (!files.group.empty())
      host::Engine().files.Put(host::studio::GroupPath(path), std::string(files.group.begin(), files.group.end()));
    return host::Engine().models.Add(path);
  }

  // Entity `number` showing model `index`, drawn as a plain studio entity.
  static cl_entity_t &Entity(int number, int model_index) {
    cl_entity_t &e = host::Entities().Make(number);
    e.model = host::Engine().models.Get(model_index);
    e.curstate.modelindex = model_index;
    e.curstate.framerate = 1;
    return e;
  }

  static void At(double seconds) { host::Engine().clock.Set(seconds); }
  static int Draw(int number, int flags = STUDIODRAW_RENDER) { return host::StudioDrawEntity(number, flags, false); }
  static int DrawPlayer(int number, int flags = STUDIODRAW_RENDER) {
    return host::StudioDrawEntity(number, flags, true);
  }

  static const float (*Bone(int i))[4] { return host::StudioEngine().bones[i]; }
  static host::HostPlayer &Player(int number) { return host::PlayerTable().At(number); }
  static const std::vector<std::string> &Calls() { return host::StudioEngine().calls; }
  static bool Called(const std::string &call) {
    for (const std::string &c : Calls()) {
      if (c == call) return true;
    }
    return false;
  }
  static std::vector<std::string> CallsStartingWith(const std::string &prefix) {
    std::vector<std::string> found;
    for (const std::string &c : Calls()) {
      if (c.compare(0, prefix.size(), prefix) == 0) found.push_back(c);
    }
    return found;
  }
  static bool ConsoleHas(const std::string &text) {
    for (const std::string &line : host::Engine().console.Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  static void Cvar(const char *name, const char *value) {
    host::Engine().cvars.Get(name, value, 0, "");
    host::Engine().cvars.Set(name, value);
  }
};

// A quaternion (x, y, z, w) within 1e-4 of another.
#define EXPECT_QUAT(q, x, y, z, w)        \
  do {                                    \
    EXPECT_NEAR((q)[0], (x), 1e-4) << #q; \
    EXPECT_NEAR((q)[1], (y), 1e-4) << #q; \
    EXPECT_NEAR((q)[2], (z), 1e-4) << #q; \
    EXPECT_NEAR((q)[3], (w), 1e-4) << #q; \
  } while (0)
