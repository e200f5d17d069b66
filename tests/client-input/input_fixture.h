// The client library bound in-process to the stand-in engine's tables, input slots
// included, and started the way the engine starts it. Each test runs in its own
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

class InputTest : public ::testing::Test {
protected:
  void SetUp() override {
    host::Engine().cvars.Get("host_ver", "4190", 0, "");
    F(&funcs);
    engine = host::MakeClientEngineTable();
    host::InstallInputSlots(&engine);
    ASSERT_EQ(Initialize(&engine, CLDLL_INTERFACE_VERSION), 1);
    mobile = host::MakeClientMobileTable();
    HUD_MobilityInterface(&mobile);
    HUD_Init();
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
  cl_enginefunc_t engine{};
  mobile_engfuncs_t mobile{};
};
