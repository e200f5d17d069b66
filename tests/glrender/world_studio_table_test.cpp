// The studio drawing table the renderer fills for the client, its small slots, and the
// engine's hand-over of the table and draw interfaces.
#include <gtest/gtest.h>

#include <cstring>

#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "host/studio/studio_renderer_binding.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

// Counts the table's entries as if every one were a pointer, which the memcpy round trips below
// rely on.
constexpr size_t kSlots = sizeof(engine_studio_api_t) / sizeof(void *);

// Slots the engine fills, by their 0-based place in the table.
bool EngineSlot(size_t i) {
  // Twelve engine slots; with the 34 renderer slots the test counts, the table holds 46 entries.
  static const size_t engine[] = {0, 1, 2, 3, 4, 5, 9, 11, 13, 15, 18, 40};
  for (size_t e : engine)
    if (e == i) return true;
  return false;
}

TEST(GlrenderStudioTable, SlotThirtyNineFillsExactlyTheRenderersSlots) {
  engine_studio_api_t api;
  // A non-null marker that is only compared, never called.
  void *sentinel = reinterpret_cast<void *>(uintptr_t{0x5e5e5e5e});
  void *slots[kSlots];
  for (void *&slot : slots) slot = sentinel;
  std::memcpy(&api, slots, sizeof(api));
  r_studio_interface_t draw{};

  // Engine slots must come back with the marker untouched, and every other slot must hold a real
  // function.
  EXPECT_EQ(R_StudioFillAPI(&api, &draw), 1);
  std::memcpy(slots, &api, sizeof(api));
  int renderer_slots = 0;
  for (size_t i = 0; i < kSlots; ++i) {
    if (EngineSlot(i)) {
      EXPECT_EQ(slots[i], sentinel) << "engine slot " << i + 1;
    } else {
      EXPECT_NE(slots[i], sentinel) << "renderer slot " << i + 1;
      EXPECT_NE(slots[i], nullptr) << "renderer slot " << i + 1;
      ++renderer_slots;
    }
  }
  EXPECT_EQ(renderer_slots, 34);
  EXPECT_EQ(draw.version, 1);
  EXPECT_EQ(draw.StudioDrawModel, &R_StudioDrawModel);
  EXPECT_EQ(draw.StudioDrawPlayer, &R_StudioDrawPlayer);
  // The bone transform slot hands back g_studio.bonestransform itself.
  EXPECT_EQ(api.StudioGetBoneTransform(), reinterpret_cast<float ****>(g_studio.bonestransform));
}

// A header of one body part (base 2, three submodels) inside its own length.
struct OnePartModel {
  // The header comes first, so offsets from the start of the object are offsets from the header,
  // and the length covers all three records.
  studiohdr_t header{};
  mstudiobodyparts_t part{};
  mstudiomodel_t models[3]{};
  OnePartModel() {
    header.length = sizeof(*this);
    header.numbodyparts = 1;
    header.bodypartindex = offsetof(OnePartModel, part);
    part.base = 2;
    part.nummodels = 3;
    part.modelindex = offsetof(OnePartModel, models);
  }
};

// The expected submodels follow (body / base) mod 3: body 5 gives 2, body 6 gives 3 mod 3 = 0.
// Body part 1 does not exist and falls back to part 0, and the negative bodies -2 and -3 both land
// on submodel 2.
TEST(GlrenderStudioTable, SetupModelSelectsByBodyAndFallsBackToPartZero) {
  OnePartModel model;
  cl_entity_t entity{};
  RI.currententity = &entity;
  R_StudioSetHeader(&model.header);
  struct Case {
    int bodypart, body, submodel;
  } cases[] = {{0, 0, 0}, {0, 3, 1}, {0, 5, 2}, {0, 6, 0}, {1, 2, 1}, {-1, 4, 2}, {0, -2, 2}, {0, -3, 2}};
  for (const Case &c : cases) {
    entity.curstate.body = c.body;
    void *part = nullptr, *sub = nullptr;
    R_StudioSetupModel(c.bodypart, &part, &sub);
    EXPECT_EQ(part, &model.part) << c.bodypart << " " << c.body;
    EXPECT_EQ(sub, &model.models[c.submodel]) << c.bodypart << " " << c.body;
  }
  // A body part record outside the header's length selects nothing.
  model.header.length = offsetof(OnePartModel, part);
  void *part = nullptr, *sub = nullptr;
  R_StudioSetupModel(0, &part, &sub);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(sub, nullptr);
  // Later tests must not draw through this stack object.
  R_StudioSetHeader(nullptr);
  RI.currententity = nullptr;
}

TEST(GlrenderStudioTable, SmallSlotsReadAndWriteTheDrawingState) {
  pfnGetEngineTimes(nullptr, nullptr, nullptr);  // null pointers are skipped
  int framecount = -1;
  pfnGetEngineTimes(&framecount, nullptr, nullptr);
  EXPECT_EQ(framecount, tr.realframecount);

  // Setting a header, even a null one, clears the remap flag.
  m_fDoRemap = true;
  R_StudioSetHeader(nullptr);
  EXPECT_FALSE(m_fDoRemap);

  R_StudioSetForceFaceFlags(STUDIOTEX_CHROME);
  EXPECT_EQ(R_StudioGetForceFaceFlags(), STUDIOTEX_CHROME);
  R_StudioSetForceFaceFlags(0);

  int *studio = nullptr, *drawn = nullptr;
  pfnGetModelCounters(&studio, &drawn);
  EXPECT_EQ(studio, &g_studio.framecount);
  EXPECT_NE(drawn, nullptr);

  // A preview pass without a world: the player state is the current entity's own.
  cl_entity_t entity{};
  RI.currententity = &entity;
  // The flags are saved and put back so the fixture's pass stays unchanged.
  const int flags = RI.rvp.flags;
  RI.rvp.flags = 0;
  EXPECT_EQ(R_StudioGetPlayerState(3), &entity.curstate);
  RI.rvp.flags = flags;
  R_StudioSetRenderamt(77);
  EXPECT_EQ(entity.curstate.renderamt, 77);
  RI.currententity = nullptr;
  R_StudioSetRenderamt(12);  // without an entity: nothing
}

class GlrenderStudioBinding : public WorldTest {};

// The built-in interface stays until a client offers version 1 with a non-null interface; offers
// of version 0 or of null leave it in place.
TEST_F(GlrenderStudioBinding, TheEngineHandsTheBuiltInThenTheClientsInterface) {
  const r_studio_interface_t *builtin = host::BuiltinStudioInterface();
  ASSERT_NE(builtin, nullptr);
  EXPECT_EQ(pStudioDraw, builtin);
  EXPECT_EQ(builtin->StudioDrawModel, &R_StudioDrawModel);
  EXPECT_EQ(host::CurrentStudioTable().GetCurrentEntity, &pfnGetCurrentEntity);

  // Only the pointer is compared, so the draw functions can stay null.
  r_studio_interface_t client{1, nullptr, nullptr};
  host::OfferClientStudioInterface(0, &client);  // a client that offers nothing
  EXPECT_EQ(pStudioDraw, builtin);
  host::OfferClientStudioInterface(1, nullptr);
  EXPECT_EQ(pStudioDraw, builtin);
  host::OfferClientStudioInterface(1, &client);
  EXPECT_EQ(pStudioDraw, &client);
  // Puts the built-in interface back for later tests.
  R_StudioSetDrawInterface(const_cast<r_studio_interface_t *>(builtin));
}

}  // namespace
