// The client library linked into the test program, bound by the stand-in engine's own
// binding (input slots included) up to HUD_Init. Each test runs in its own
// process, so the library's static state starts fresh.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/input/input.h"
#include "host/client/client_engine.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "tests/support/linked_client.h"

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ClientBindSteps steps;
    steps.render = steps.studio = steps.vid_init = false;
    const host::BindResult bound = qorv_test::BindLinkedClient(steps);
    ASSERT_TRUE(bound.Bound()) << bound.error;
    funcs = host::CurrentClient()->funcs;
  }

  static void Cmd(const std::string &text) { host::Engine().commands.Execute(text); }
  static void Cvar(const char *name, const char *value) { host::Engine().cvars.Set(name, value); }
  static host::ClientInputState &In() { return host::ClientInput(); }

  // One active command of the given frame time.
  static usercmd_t Move(float frametime = 0.01f) {
    usercmd_t cmd{};
    CL_CreateMove(frametime, &cmd, 1);
    return cmd;
  }

  static bool ConsoleHas(const std::string &text) {
    for (const std::string &line : host::Engine().console.Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  cldll_func_t funcs{};
};
