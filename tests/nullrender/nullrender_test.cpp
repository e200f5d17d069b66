// The null renderer as the engine sees it: loaded with dlopen from the deliverables
// folder and bound through its one export.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/ref_api.h"
#include "host/core/engine.h"
#include "host/ref/ref_engine.h"
#include "host/ref/ref_slots.h"
#include "tests/support/folders.h"

namespace {

// The renderer is opened with RTLD_NOW, so unresolved symbols fail at load. If opening fails the
// function returns null, which SetUp then asserts against.
REFAPI LoadGetRefAPI() {
  const std::string path = qorv_test::BinDir() + "/nullrender.so";
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(handle, nullptr) << dlerror();
  if (handle == nullptr) return nullptr;
  return reinterpret_cast<REFAPI>(dlsym(handle, "GetRefAPI"));
}

// A fake engine video call: remembers what was asked and answers as told.
int g_video_calls = 0;
int g_video_type = -1;
// g_video_answer is what FakeInitVideo returns to the renderer.
qboolean g_video_answer = false;
qboolean FakeInitVideo(ref_graphic_apis_t type) {
  ++g_video_calls;
  g_video_type = type;
  return g_video_answer;
}
int g_other_video_calls = 0;
// OtherInitVideo stands in a table the renderer must not call, and its count must stay 0.
qboolean OtherInitVideo(ref_graphic_apis_t) {
  ++g_other_video_calls;
  return true;
}

struct NullRenderTest : ::testing::Test {
  REFAPI get_ref_api = LoadGetRefAPI();
  ref_interface_t funcs;
  ref_api_t engine;
  // Both tables start zeroed, with only the fake video call set, and the counters are reset for
  // each test.
  void SetUp() override {
    ASSERT_NE(get_ref_api, nullptr);
    std::memset(&funcs, 0, sizeof(funcs));
    std::memset(&engine, 0, sizeof(engine));
    engine.R_Init_Video = FakeInitVideo;
    g_video_calls = 0;
    g_video_type = -1;
    g_other_video_calls = 0;
  }
  // The bind offers the current version and null globals, and success returns that version.
  void Bind() { ASSERT_EQ(get_ref_api(REF_API_VERSION, &funcs, &engine, nullptr), REF_API_VERSION); }
};

TEST_F(NullRenderTest, OtherVersionsTouchNothingAndCopyNothing) {
  Bind();  // the engine table that counts
  // Wrong versions must return 0. Each table is filled with a byte pattern and compared byte by
  // byte afterwards, so any write or copy would show.
  for (int version : {19, 21, 0, -20}) {
    ref_interface_t offered_funcs;
    ref_api_t offered_engine;
    ref_globals_t offered_globals;
    std::memset(&offered_funcs, 0xA5, sizeof(offered_funcs));
    std::memset(&offered_engine, 0x5A, sizeof(offered_engine));
    std::memset(&offered_globals, 0x3C, sizeof(offered_globals));
    offered_engine.R_Init_Video = OtherInitVideo;
    const ref_interface_t funcs_before = offered_funcs;
    const ref_api_t engine_before = offered_engine;
    const ref_globals_t globals_before = offered_globals;
    EXPECT_EQ(get_ref_api(version, &offered_funcs, &offered_engine, &offered_globals), 0) << version;
    EXPECT_EQ(std::memcmp(&offered_funcs, &funcs_before, sizeof(funcs_before)), 0) << version;
    EXPECT_EQ(std::memcmp(&offered_engine, &engine_before, sizeof(engine_before)), 0) << version;
    EXPECT_EQ(std::memcmp(&offered_globals, &globals_before, sizeof(globals_before)), 0) << version;
  }
  // The engine table of the refused calls was not taken: R_Init still asks the first one.
  funcs.R_Init();
  EXPECT_EQ(g_video_calls, 1);
  EXPECT_EQ(g_other_video_calls, 0);
}

TEST_F(NullRenderTest, Version20FillsEverySlotAndAcceptsNullGlobals) {
  // funcs is prefilled with 0xA5, so a slot the bind left unwritten would still equal the sentinel
  // pointer built from the same bytes.
  std::memset(&funcs, 0xA5, sizeof(funcs));
  Bind();
  void *slots[host::RefInterfaceSlots::kCount];
  std::memcpy(slots, &funcs, sizeof(slots));
  void *sentinel;
  std::memset(&sentinel, 0xA5, sizeof(sentinel));
  for (size_t i = 0; i < host::RefInterfaceSlots::kCount; ++i) {
    EXPECT_NE(slots[i], nullptr) << host::RefInterfaceSlots::kNames[i];
    EXPECT_NE(slots[i], sentinel) << host::RefInterfaceSlots::kNames[i];
  }
  // Binding asks nothing of the engine: only R_Init does.
  EXPECT_EQ(g_video_calls, 0);
}

TEST_F(NullRenderTest, NullTablesAreRefused) {
  EXPECT_EQ(get_ref_api(REF_API_VERSION, nullptr, &engine, nullptr), 0);
  EXPECT_EQ(get_ref_api(REF_API_VERSION, &funcs, nullptr, nullptr), 0);
  // The refused calls left funcs as SetUp zeroed it.
  EXPECT_EQ(funcs.R_Init, nullptr);
}

TEST_F(NullRenderTest, InitAsksForSoftwareThroughTheCopiedTableEveryTime) {
  Bind();
  // The engine may reuse its own table afterwards; the renderer kept a copy.
  engine.R_Init_Video = OtherInitVideo;
  for (qboolean answer : {true, false}) {
    g_video_answer = answer;
    // R_Init returns 1 whether video init succeeds or fails, and it asks for REF_SOFTWARE each
    // time.
    EXPECT_EQ(funcs.R_Init(), 1) << "video answer " << answer;
  }
  EXPECT_EQ(g_video_calls, 2);
  EXPECT_EQ(g_video_type, REF_SOFTWARE);
  EXPECT_EQ(g_other_video_calls, 0);
}

TEST_F(NullRenderTest, InitWithoutAVideoSlotDoesNotCrash) {
  engine.R_Init_Video = nullptr;
  Bind();
  EXPECT_EQ(funcs.R_Init(), 1);
}

TEST_F(NullRenderTest, StubsAnswerAsTheTableSays) {
  Bind();
  EXPECT_EQ(funcs.R_SetDisplayTransform(REF_ROTATE_CW, 1, 2, 0.5f, 2.0f), 1);
  EXPECT_EQ(funcs.R_AddEntity(nullptr, ET_TEMPENTITY), 1);
  const byte data[4] = {1, 2, 3, 4};
  EXPECT_EQ(funcs.Mod_ProcessRenderData(nullptr, true, data, sizeof(data)), 1);

  EXPECT_EQ(funcs.R_GetConfigName(), nullptr);
  EXPECT_EQ(funcs.R_GetTextureOriginalBuffer(1), nullptr);
  EXPECT_EQ(funcs.GL_LoadTextureFromBuffer("t", nullptr, texFlags_t{}, false), 0);
  EXPECT_EQ(funcs.VID_ScreenShot("shot.bmp", 1), 0);
  const float origin[3] = {1, 2, 3};
  EXPECT_EQ(funcs.VID_CubemapShot("cube", 64, origin, true), 0);
  EXPECT_EQ(funcs.R_CreateDecalList(nullptr), 0);
  EXPECT_EQ(funcs.R_StudioFillAPI(nullptr, nullptr), 0);
  EXPECT_EQ(funcs.GL_CreateTexture("t", 4, 4, data, texFlags_t{}), 0);
  EXPECT_EQ(funcs.GL_FindTexture("*white"), 0);
  EXPECT_EQ(funcs.GL_TextureName(1), nullptr);
  EXPECT_EQ(funcs.GL_TextureData(1), nullptr);
  EXPECT_EQ(funcs.GL_LoadTexture("t", data, sizeof(data), 0), 0);
  char speeds[16] = "untouched";
  // R_SpeedsMessage returns 0 and writes nothing into the buffer.
  EXPECT_EQ(funcs.R_SpeedsMessage(speeds, sizeof(speeds)), 0);
  EXPECT_STREQ(speeds, "untouched");
  EXPECT_EQ(funcs.Mod_GetCurrentVis(), nullptr);

  const vec3_t world = {10, 20, 30};
  vec3_t screen = {7, 8, 9};
  // WorldToScreen returns 0 and sets the screen point to zeros, overwriting 7, 8, 9.
  EXPECT_EQ(funcs.WorldToScreen(world, screen), 0);
  EXPECT_EQ(screen[0], 0.0f);
  EXPECT_EQ(screen[1], 0.0f);
  EXPECT_EQ(screen[2], 0.0f);

  const colorVec light = funcs.R_LightPoint(world);
  EXPECT_EQ(light.r, 0u);
  EXPECT_EQ(light.g, 0u);
  EXPECT_EQ(light.b, 0u);
  EXPECT_EQ(light.a, 0u);
  EXPECT_EQ(funcs.R_StudioEstimateFrame(nullptr, nullptr, 12.5), 0.0f);
}

TEST_F(NullRenderTest, RefGetParmAnswersOnlyTheContextType) {
  Bind();
  // Only PARM_GL_CONTEXT_TYPE answers CONTEXT_TYPE_SOFTWARE, whatever its argument; every other
  // parameter gives 0.
  for (int arg : {0, 1, -1, 12345}) EXPECT_EQ(funcs.RefGetParm(PARM_GL_CONTEXT_TYPE, arg), CONTEXT_TYPE_SOFTWARE);
  for (int parm : std::initializer_list<int>{0, 1, 12, 33, 35, PARM_CONNSTATE, PARM_GET_CLIENT_PTR, PARM_TEX_FILTERING,
                                             PARM_GET_STUDIO_HDR})
    EXPECT_EQ(funcs.RefGetParm(parm, 0), 0) << parm;
}

TEST_F(NullRenderTest, DetailScaleWritesOnlyThroughNonNullPointers) {
  Bind();
  struct Case {
    bool x, y;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    float x = 5.0f, y = 6.0f;
    // 1.0 is written only through the pointers that are non-null, and a null pointer leaves its
    // variable at its old value.
    funcs.R_GetDetailScaleForTexture(3, c.x ? &x : nullptr, c.y ? &y : nullptr);
    EXPECT_EQ(x, c.x ? 1.0f : 5.0f);
    EXPECT_EQ(y, c.y ? 1.0f : 6.0f);
  }
}

// Calls a slot with zero numbers and, for every pointer, a zero-filled buffer big enough
// for any record a slot could write.
alignas(16) unsigned char g_scratch[4096];

// A pointer parameter gets the shared scratch buffer, and any other parameter gets a
// value-initialised T.
template <typename T>
T ZeroArgument() {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(g_scratch);
  } else {
    return T{};
  }
}

// The parameter types are deduced from the slot's function pointer. The scratch buffer is zeroed
// before each call, so one slot's writes do not reach the next.
template <typename R, typename... A>
void CallWithZeros(R (*fn)(A...)) {
  std::memset(g_scratch, 0, sizeof(g_scratch));
  fn(ZeroArgument<A>()...);
}

TEST_F(NullRenderTest, AStrictRunOverEverySlotSeesNoEngineCallButVideo) {
  ref_api_t host_engine = host::MakeRefEngineTable();
  ASSERT_EQ(get_ref_api(REF_API_VERSION, &funcs, &host_engine, nullptr), REF_API_VERSION);
  auto &calls = host::Engine().calls;
  calls.Clear();
  // In strict mode any engine call that is not allowed is recorded as a violation, and only
  // R_Init_Video is allowed.
  calls.SetStrict(true);
  calls.Allow("R_Init_Video");
// QORV_REF_INTERFACE_SLOTS expands the macro once per slot, so every slot in the table is called
// with zeros.
#define QORV_CALL(member) CallWithZeros(funcs.member);
  QORV_REF_INTERFACE_SLOTS(QORV_CALL, QORV_CALL)
#undef QORV_CALL
  EXPECT_TRUE(calls.TakeViolations().empty());
  // Over all slots, the only engine call made is exactly one R_Init_Video.
  EXPECT_EQ(calls.Calls(), std::vector<std::string>{"R_Init_Video"});
}

}  // namespace
