// The engine's beams and the level's custom beam entities: their shapes' vertex counts,
// culling, what is written back into the records, the statistics, and a solid beam in
// a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "glrender/gl_stats.h"
#include "glrender/r_efx.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "host/efx/efx_engine.h"
#include "host/entities/entities.h"
#include "host/world/world_scene.h"
#include "tests/glrender/world_efx_fixture.h"

namespace {

using glrender_test::g_sprites;

// The boxes the beams ask the engine about.
std::vector<std::pair<std::vector<float>, std::vector<float>>> g_boxes;
// Records each box it is given and always answers visible, so drawing goes on and a test can
// inspect the culling box afterwards.
qboolean RecordBoxVisible(const vec3_t mins, const vec3_t maxs, const byte *) {
  g_boxes.push_back({{mins[0], mins[1], mins[2]}, {maxs[0], maxs[1], maxs[2]}});
  return true;
}

// Adds a beam builder to the effect fixture, a hook that replaces the engine's box-visibility
// callback with the recorder, and a counter around a single R_BeamDraw call.
class GlrenderEfxBeams : public glrender_test::EfxTest {
 protected:
  void TearDown() override {
    // The callback is restored only when RecordBoxes replaced it, and before the base fixture
    // tears the world down.
    if (saved_box_visible_ != nullptr) gEngfuncs.Mod_BoxVisible = saved_box_visible_;
    EfxTest::TearDown();
  }
  // Sets delta to target minus source, width 4, full white at full brightness, the fixture's beam
  // sprite, one frame and 8 segments. The death time is 100 seconds past the client's time, so the
  // beam stays alive and drawable unless a test changes a field.
  BEAM Beam(int type, float x0, float y0, float z0, float x1, float y1, float z1) const {
    BEAM b{};
    b.type = type;
    b.source[0] = x0;
    b.source[1] = y0;
    b.source[2] = z0;
    b.target[0] = x1;
    b.target[1] = y1;
    b.target[2] = z1;
    VectorSubtract(b.target, b.source, b.delta);
    b.width = 4.0f;
    b.r = b.g = b.b = b.brightness = 1.0f;
    b.modelIndex = beam_sprite_;
    b.frameCount = 1;
    b.die = static_cast<float>(Now() + 100.0);
    b.segments = 8;
    return b;
  }
  // Earlier boxes are cleared, and the callback is saved before it is replaced so that TearDown
  // can put it back.
  void RecordBoxes() {
    g_boxes.clear();
    saved_box_visible_ = gEngfuncs.Mod_BoxVisible;
    gEngfuncs.Mod_BoxVisible = RecordBoxVisible;
  }
  // Beams drawn (counted) by one call.
  static unsigned int Counted(BEAM *b, float frametime = 0.0f) {
    // The counter is zeroed first, so the result is only what this one R_BeamDraw call added.
    r_stats.c_view_beams_count = 0;
    R_BeamDraw(b, frametime);
    return r_stats.c_view_beams_count;
  }
  // Null means RecordBoxes never ran, and TearDown then leaves the callback alone.
  decltype(ref_api_t::Mod_BoxVisible) saved_box_visible_ = nullptr;
};

TEST_F(GlrenderEfxBeams, SegmentedLinesShortenToTheirWidthAndSineNoiseTakes16) {
  vec3_t source = {50, 0, 64}, short_delta = {0, 10, 0}, long_delta = {0, 100, 0};
  // A 10-unit line of width 20 is expected to give 4 although 8 segments are asked for. The
  // 100-unit sine-noise line gives 32 from 4 asked, twice the 16 of the test's name.
  EXPECT_EQ(R_DrawSegs(source, short_delta, 20.0f, 0.0f, 0.0f, 0.0f, 8, 0), 4);
  EXPECT_EQ(R_DrawSegs(source, long_delta, 2.0f, 1.0f, 0.0f, 0.0f, 4, FBEAM_SINENOISE), 32);
  EXPECT_EQ(R_DrawSegs(source, long_delta, 2.0f, 0.0f, 0.0f, 0.0f, 1, 0), 0) << "fewer than 2 segments";
  // A 100-unit beam takes 10 segments without noise and 28 with noise 1. A length of 1e30 must
  // clamp to INT_MAX rather than overflow the int conversion.
  EXPECT_EQ(R_BeamSegmentsForLength(100.0f, 0.0f), 10);
  EXPECT_EQ(R_BeamSegmentsForLength(100.0f, 1.0f), 28);
  EXPECT_EQ(R_BeamSegmentsForLength(1e30f, 1.0f), 2147483647) << "saturates";
}

TEST_F(GlrenderEfxBeams, ARingWalksOnePastAFullTurn) {
  vec3_t source = {100, -20, 64}, delta = {0, 40, 0};
  // The expected 2 × 512 vertices do not depend on the 300 segments asked for.
  EXPECT_EQ(R_DrawRing(source, delta, 2.0f, 0.0f, 0.0f, 0.0f, 300), 2 * 512);
  // R_DrawRing halves the caller's delta in place, from 40 to 20, so a caller that reuses delta
  // sees the changed value.
  EXPECT_FLOAT_EQ(delta[1], 20.0f) << "the delta is halved in place";
  vec3_t tiny = {0, 40, 0};
  EXPECT_EQ(R_DrawRing(source, tiny, 2.0f, 0.0f, 0.0f, 0.0f, 0), 0);
}

TEST_F(GlrenderEfxBeams, ADisksRadiusStartsAgainEachWidthTenth) {
  // A disk lying 34 units below the eye, 100 ahead: the picture's middle column below
  // the middle shows it while its radius is not 0.
  auto red_at_disk = [&](float freq) {
    // The effect lists are emptied on each call, so the frame holds only this one disk.
    host::efx::Clear();
    BEAM b = Beam(TE_BEAMDISK, 100, 0, 30, 100, 0, 50);  // delta.z 20
    b.width = 20.0f;                                     // period 2
    b.freq = freq;
    b.g = b.b = 0.0f;
    host::efx::Efx().beams.push_back(b);
    // Renders a whole frame and returns the red channel at (128, 171), below the picture's middle.
    return static_cast<int>(SceneFrame().At(128, 171)[0]);
  };
  // freq 2 gives radius 0, so this pixel shows only the scene; the other frequencies are measured
  // against that floor.
  const int floor = red_at_disk(2.0f);  // radius 0
  EXPECT_GT(red_at_disk(1.0f), floor + 50);
  EXPECT_GT(red_at_disk(3.0f), floor + 50);
  // freq 4 is again at radius 0 and must match the floor exactly.
  EXPECT_EQ(red_at_disk(4.0f), floor);
}

TEST_F(GlrenderEfxBeams, AFollowTrailAddsPointsEvery32UnitsAndLivesWithoutFreeOnes) {
  BEAM b = Beam(TE_BEAMFOLLOW, 80, 0, 64, 80, 0, 64);
  b.flags = FBEAM_STARTENTITY;
  b.amplitude = 10.0f;
  // A new trail whose source sits at its start holds one point and draws nothing, yet it must
  // leave a particle list behind.
  EXPECT_EQ(R_DrawBeamFollow(&b, 0.0f), 0) << "one point and the source at it";
  ASSERT_NE(b.particles, nullptr);
  b.source[1] = 20.0f;  // 20 units on: no new point, the source pairs with the newest
  // 20 units is under 32, so no point is added, and the source pairs with the single point for 4
  // vertices.
  EXPECT_EQ(R_DrawBeamFollow(&b, 0.0f), 4);
  EXPECT_EQ(b.particles->next, nullptr);
  b.source[1] = 40.0f;
  // With no free points the source has moved 40 units, but the trail only redraws its one point.
  host::efx::Efx().pool_free = 0;  // no free point: drawn from those it has
  EXPECT_EQ(R_DrawBeamFollow(&b, 0.0f), 4);
  EXPECT_EQ(b.particles->next, nullptr);
  host::efx::Efx().pool_free = 5;
  // Once points are free again, the 40-unit move adds a second point.
  EXPECT_EQ(R_DrawBeamFollow(&b, 0.0f), 4);
  ASSERT_NE(b.particles->next, nullptr);

  BEAM empty = Beam(TE_BEAMFOLLOW, 80, 0, 64, 80, 0, 64);
  empty.flags = FBEAM_STARTENTITY;
  host::efx::Efx().pool_free = 0;
  // A fresh trail with no free point has nothing to draw.
  EXPECT_EQ(R_DrawBeamFollow(&empty, 0.0f), 0);
}

TEST_F(GlrenderEfxBeams, APointBeamAlongOneAxisCullsWithAUnitThickBox) {
  RecordBoxes();
  BEAM b = Beam(TE_BEAMPOINTS, 60, -10, 64, 60, 10, 64);
  Counted(&b);
  ASSERT_FALSE(g_boxes.empty());
  // The beam runs along y only. Its box is expected to span x from 60 to 61, one unit thick, and y
  // from -10 to 10.
  EXPECT_FLOAT_EQ(g_boxes[0].first[0], 60.0f);
  EXPECT_FLOAT_EQ(g_boxes[0].second[0], 61.0f);
  EXPECT_FLOAT_EQ(g_boxes[0].first[1], -10.0f);
  EXPECT_FLOAT_EQ(g_boxes[0].second[1], 10.0f);
}

TEST_F(GlrenderEfxBeams, TheEngineAnswersBoxVisibilityFromTheWorldsLeaves) {
  // The bit buffer is zeroed before R_FatPVS fills it from the eye with radius 8, and the call
  // must report a positive size.
  std::vector<byte> bits(16384, 0);
  const vec3_t eye = {0, 0, 64};
  ASSERT_GT(gEngfuncs.R_FatPVS(eye, 8.0f, bits.data(), false, false), 0);
  struct Case {
    vec3_t mins, maxs;
    bool visible;
  } cases[] = {
      {{-10, -10, 50}, {10, 10, 60}, true},      // room A
      {{-350, -10, 50}, {-340, 10, 60}, false},  // the sealed closet
      {{-350, -10, 50}, {0, 10, 60}, true},      // reaching from the closet into room A
  };
  // Room A is visible and the sealed closet is not. A box that spans both is expected to count as
  // visible.
  for (const Case &c : cases) EXPECT_EQ(gEngfuncs.Mod_BoxVisible(c.mins, c.maxs, bits.data()) != 0, c.visible);
  EXPECT_TRUE(gEngfuncs.Mod_BoxVisible(cases[1].mins, cases[1].maxs, nullptr)) << "no bits: everything is visible";

  // A point beam in the closet is culled and dropped for this frame.
  BEAM b = Beam(TE_BEAMPOINTS, -350, -10, 50, -350, 10, 50);
  // Copying the bits into RI.visbytes makes R_BeamDraw cull against this set rather than the one
  // the last frame left.
  std::memcpy(RI.visbytes, bits.data(), sizeof(RI.visbytes));
  EXPECT_EQ(Counted(&b), 0u);
  // The culled beam loses FBEAM_ISACTIVE in its own record.
  EXPECT_EQ(b.flags & FBEAM_ISACTIVE, 0);
}

TEST_F(GlrenderEfxBeams, AHoseDrawsOnlyFacingAndNearItsAxis) {
  struct Case {
    float sx, sy, tx, ty;
    unsigned int counted;
  } cases[] = {
      {100, 0, 50, 0, 1},    // along the view's axis, towards the viewer
      {50, 0, 100, 0, 0},    // seen from behind (dot > 0)
      {100, 94, 50, 94, 0},  // 94 units off its axis
  };
  // All hoses lie at eye height. Only the one pointing back at the viewer along the view's axis is
  // counted.
  for (const Case &c : cases) {
    BEAM b = Beam(TE_BEAMHOSE, c.sx, c.sy, 64, c.tx, c.ty, 64);
    EXPECT_EQ(Counted(&b), c.counted) << c.sx << " " << c.sy;
  }
}

TEST_F(GlrenderEfxBeams, ABeamWithoutASpriteIsDropped) {
  const int bad[] = {-1, 1, 100000};  // outside the list, the world (a brush model), past the end
  for (int index : bad) {
    BEAM b = Beam(TE_BEAMPOINTS, 60, -10, 64, 60, 10, 64);
    b.modelIndex = index;
    EXPECT_EQ(Counted(&b), 0u);
    EXPECT_EQ(b.flags & FBEAM_ISACTIVE, 0);
    // A beam dropped for a bad model index gets the client's current time as its death time.
    EXPECT_FLOAT_EQ(b.die, static_cast<float>(Now()));
  }
  // No frame record, or a texture of 0: dropped without a new death time.
  for (bool present : {false, true}) {
    // false makes the frame callback return null; true returns a frame whose texture is 0. The
    // beam is dropped in both cases, and its death time is left as it was.
    g_sprites.frame_present = present;
    g_sprites.frame.gl_texturenum = 0;
    BEAM b = Beam(TE_BEAMPOINTS, 60, -10, 64, 60, 10, 64);
    const float die = b.die;
    EXPECT_EQ(Counted(&b), 0u);
    EXPECT_EQ(b.flags & FBEAM_ISACTIVE, 0);
    EXPECT_FLOAT_EQ(b.die, die);
  }
}

TEST_F(GlrenderEfxBeams, ShapelessTypesCountAndRestoreCulling) {
  // Each listed type is expected to count one beam and to leave face culling at GL_FRONT, although
  // the cull state was 0 before the call.
  for (int type : {1, 18, 23, 25}) {
    BEAM b = Beam(type, 60, -10, 64, 60, 10, 64);
    glState.faceCull = 0;
    EXPECT_EQ(Counted(&b), 1u) << type;
    EXPECT_EQ(glState.faceCull, GL_FRONT) << type;
  }
  for (int type : {TE_BEAMTORUS, TE_BEAMDISK, TE_BEAMCYLINDER, TE_BEAMRING}) {
    BEAM b = Beam(type, 60, -10, 64, 60, 10, 64);
    b.freq = 0.5f;
    EXPECT_EQ(Counted(&b), 1u) << type;
    EXPECT_EQ(glState.faceCull, GL_FRONT) << type;
  }
}

TEST_F(GlrenderEfxBeams, FramesWrapByTheirCountAndZeroFramesDrawTheFirst) {
  struct Case {
    int frameCount;
    float frame, frameRate;
    int asked;
  } cases[] = {{0, 7, 0, 0}, {-3, 7, 0, 0}, {4, 7, 0, 3}, {4, 1e30f, 0, 2147483647 % 4}};
  for (const Case &c : cases) {
    BEAM b = Beam(TE_BEAMPOINTS, 60, -10, 64, 60, 10, 64);
    b.frameCount = c.frameCount;
    b.frame = c.frame;
    b.frameRate = c.frameRate;
    EXPECT_EQ(Counted(&b), 1u);
    // asked_frame is written by the fixture's sprite-frame callback, so it shows the frame
    // R_BeamDraw asked for.
    EXPECT_EQ(g_sprites.asked_frame, c.asked) << c.frameCount << " " << c.frame;
  }
}

TEST_F(GlrenderEfxBeams, FadesFollowTheLifeLeft) {
  BEAM b = Beam(TE_BEAMPOINTS, 60, -10, 64, 60, 10, 64);
  b.flags = FBEAM_FADEOUT;
  b.freq = 1.0f;
  b.die = static_cast<float>(Now() + 3.0);
  Counted(&b);
  // With 3 seconds of life left and freq 1, the test expects t to be 1 − 1/4 = 0.75.
  EXPECT_NEAR(b.t, 1.0f - 1.0f / 4.0f, 1e-5f);
}

TEST_F(GlrenderEfxBeams, EntityPointsComeFromAttachmentsThePlayerOrTheOrigin) {
  cl_entity_t &e = host::Entities().Make(5);
  e.index = 5;
  e.origin[0] = 7.0f;
  e.attachment[1][0] = 9.0f;
  vec3_t pt;
  // The entity number sits in the low bits and the attachment field starts at bit 12. Field 2
  // reads attachment[1] (9), so the field counts from 1.
  ASSERT_TRUE(R_BeamComputePoint(5 | (2 << 12), pt));
  EXPECT_FLOAT_EQ(pt[0], 9.0f);
  // Field 9 names no point, and the point falls back to the entity's origin, 7.
  ASSERT_TRUE(R_BeamComputePoint(5 | (9 << 12), pt)) << "attachment 9 names no point";
  EXPECT_FLOAT_EQ(pt[0], 7.0f);
  // The most negative number: entity 0 (the world), attachment bits 0, nothing negated.
  ASSERT_TRUE(R_BeamComputePoint(INT32_MIN, pt));
  EXPECT_FLOAT_EQ(pt[0], 0.0f);
  pt[0] = 3.0f;
  // 4000 names no entity, so the call returns false and zeroes the point, overwriting the 3.
  EXPECT_FALSE(R_BeamComputePoint(4000, pt)) << "no such entity";
  EXPECT_FLOAT_EQ(pt[0], 0.0f);
}

TEST_F(GlrenderEfxBeams, CustomBeamEntitiesCountTwice) {
  cl_entity_t &e = host::Entities().Make(6);
  e.index = 6;
  e.origin[0] = 60.0f;
  e.origin[1] = -10.0f;
  e.origin[2] = 64.0f;
  e.curstate.angles[0] = 60.0f;
  e.curstate.angles[1] = 10.0f;
  e.curstate.angles[2] = 64.0f;
  e.curstate.modelindex = beam_sprite_;
  e.curstate.scale = 4.0f;
  e.curstate.renderamt = 255;
  e.curstate.rendercolor[0] = 255;
  // The scene is cleared first, so entity 6 is the only one added with type argument 3, and the
  // add must succeed.
  Ref().R_ClearScene();
  ASSERT_TRUE(Ref().R_AddEntity(&e, 3));
  r_stats.c_view_beams_count = 0;
  // The pass with argument 1 is expected to count 2 beams for the single entity. The pass with 0
  // adds none.
  CL_DrawBeams(1, nullptr);
  EXPECT_EQ(r_stats.c_view_beams_count, 2u);
  CL_DrawBeams(0, nullptr);
  EXPECT_EQ(r_stats.c_view_beams_count, 2u) << "not a solid one";
  // After drawing, RI.currentbeam is null again.
  EXPECT_EQ(RI.currentbeam, nullptr);
}

TEST_F(GlrenderEfxBeams, ASolidRedBeamReadsRedAlongItsLine) {
  BEAM b = Beam(TE_BEAMPOINTS, 60, -40, 64, 60, 40, 64);
  b.flags = FBEAM_SOLID;
  b.g = b.b = 0.0f;
  b.width = 6.0f;
  host::efx::Efx().beams.push_back(b);
  host::Engine().calls.Clear();
  const host::gl::Picture &picture = SceneFrame();
  // Three columns along the beam's image on row 128 must read strongly red with little green or
  // blue.
  for (int x : {80, 128, 170}) {
    const auto px = picture.At(x, 128);
    EXPECT_GT(px[0], 200) << x;
    EXPECT_LT(px[1], 40) << x;
    EXPECT_LT(px[2], 40) << x;
  }
  // The stored beam that the frame drew carries FBEAM_ISACTIVE afterwards.
  EXPECT_NE(host::efx::Efx().beams.front().flags & FBEAM_ISACTIVE, 0);
}

}  // namespace
