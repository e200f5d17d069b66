// Binding and start-up without a context: the version handshake, the tables, the
// engine's variables, and the start-up paths that end before or without a context.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/ref_api.h"
#include "host/core/engine.h"
#include "host/gl/gl_engine.h"
#include "host/ref/ref_engine.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using host::Engine;

// For versions 19 and 21 the table is filled with 0xAB bytes and copied first. Any byte GetRefAPI
// wrote would then fail the memcmp. The 0 return and the missing pfnGetCvarPointer call show the
// refusal comes before any binding.
TEST(GlrenderBinding, OtherVersionsAreRefusedAndTouchNothing) {
  for (const int version : {19, 21}) {
    ref_interface_t funcs;
    std::memset(&funcs, 0xAB, sizeof(funcs));
    ref_interface_t before;
    std::memcpy(&before, &funcs, sizeof(funcs));
    ref_api_t engine = host::MakeRefEngineTable();
    ref_globals_t globals{};
    EXPECT_EQ(0, GetRefAPI(version, &funcs, &engine, &globals)) << "version " << version;
    EXPECT_EQ(0, std::memcmp(&funcs, &before, sizeof(funcs))) << "version " << version << " wrote into the table";
    EXPECT_FALSE(Engine().calls.Called("pfnGetCvarPointer")) << "version " << version << " bound variables";
  }
}

// The variables are registered before binding, so the only errors that could show up are the
// renderer's own.
TEST(GlrenderBinding, VersionTwentyFillsEverySlotAndRegistersTwoVariables) {
  host::gl::RegisterEngineCvars();
  ref_interface_t funcs{};
  ref_api_t engine = host::gl::MakeGLEngineTable(&funcs);
  ref_globals_t globals{};
  ASSERT_EQ(20, GetRefAPI(20, &funcs, &engine, &globals));

  // The interface table is read as an array of pointers, sizeof(funcs) / sizeof(void *) slots, and
  // version 20 must leave none of them null; this reading holds only while every member is
  // pointer-sized.
  const void *const *slots = reinterpret_cast<const void *const *>(&funcs);
  for (size_t i = 0; i < sizeof(funcs) / sizeof(void *); ++i) EXPECT_NE(nullptr, slots[i]) << "slot " << i;

  EXPECT_NE(nullptr, Engine().cvars.Find("r_dlight_virtual_radius"));
  EXPECT_NE(nullptr, Engine().cvars.Find("r_lighting_extended"));
  EXPECT_STREQ("3", Engine().cvars.GetString("r_dlight_virtual_radius"));
  EXPECT_TRUE(Engine().errors.Messages().empty());
  EXPECT_STREQ("opengl", funcs.R_GetConfigName());
}

TEST(GlrenderBinding, AnEngineWithoutGammaIsToldOnceAndTheRestBinds) {
  // With gamma and gl_vsync left out of the engine's registry, binding meets two missing variables
  // and must report each of them once, still returning 20.
  host::gl::OmitEngineCvars({"gamma", "gl_vsync"});
  host::gl::RegisterEngineCvars();
  ref_interface_t funcs{};
  ref_api_t engine = host::gl::MakeGLEngineTable(&funcs);
  ref_globals_t globals{};
  ASSERT_EQ(20, GetRefAPI(20, &funcs, &engine, &globals));

  const auto &errors = Engine().errors.Messages();
  size_t gamma_lines = 0;
  for (const std::string &e : errors) {
    if (e.find("engine didn't gave us gamma cvar pointer") != std::string::npos) ++gamma_lines;
  }
  EXPECT_EQ(1u, gamma_lines);
  EXPECT_EQ(2u, errors.size()) << "only gamma and gl_vsync are missing";

  // R_Init writes to gl_vsync: the renderer's own record takes the engine's place. The
  // video is refused here, so R_Init stops after that write.
  engine.R_Init_Video = [](ref_graphic_apis_t) -> qboolean { return false; };
  // A second table is bound against the same engine table, which now carries the refusing
  // R_Init_Video, so R_Init returns false right after its gl_vsync write.
  ref_interface_t again{};
  ASSERT_EQ(20, GetRefAPI(20, &again, &engine, &globals));
  EXPECT_FALSE(again.R_Init());
}

TEST(GlrenderBinding, ShutdownWithoutInitMakesNoEngineCall) {
  host::gl::RegisterEngineCvars();
  ref_interface_t funcs{};
  ref_api_t engine = host::gl::MakeGLEngineTable(&funcs);
  ref_globals_t globals{};
  ASSERT_EQ(20, GetRefAPI(20, &funcs, &engine, &globals));
  // Calls are cleared after binding, so only calls R_Shutdown itself makes are counted.
  Engine().calls.Clear();
  funcs.R_Shutdown();
  EXPECT_TRUE(Engine().calls.Calls().empty()) << "first call: " << Engine().calls.Calls().front();
}

TEST(GlrenderBinding, AFailedVideoRequestTakesBackCommandsAndPool) {
  host::gl::RegisterEngineCvars();
  ref_interface_t funcs{};
  ref_api_t engine = host::gl::MakeGLEngineTable(&funcs);
  engine.R_Init_Video = [](ref_graphic_apis_t) -> qboolean { return false; };
  ref_globals_t globals{};
  ASSERT_EQ(20, GetRefAPI(20, &funcs, &engine, &globals));

  // A refused video makes R_Init undo what it set up: the r_info command is gone, R_Free_Video was
  // called, and no "Render Zone" pool remains.
  EXPECT_FALSE(funcs.R_Init());
  EXPECT_FALSE(Engine().commands.Exists("r_info"));
  EXPECT_TRUE(Engine().calls.Called("R_Free_Video"));
  for (const auto &pool : Engine().pools.Pools()) EXPECT_NE("Render Zone", pool.name) << "the pool was kept";
  // The variables stay registered; a retry may follow.
  EXPECT_NE(nullptr, Engine().cvars.Find("gl_allow_extensions"));
}

}  // namespace
