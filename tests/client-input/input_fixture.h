// The client library linked into the test program, bound up to HUD_Init (input slots
// included), with helpers to run commands and build movement commands.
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
#include "tests/support/linked_client_test.h"

class InputTest : public qorv_test::LinkedClientTest {
 protected:
  void SetUp() override { BindWith(qorv_test::UpToHudInit()); }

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
};
