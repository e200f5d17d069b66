// Studio mesh submission: half-float coordinates, weighted skin matrices and the
// indices of strips and fans.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "glrender/r_studio.h"

namespace {

// The inputs are IEEE half-precision bit patterns: 0x0001 is the smallest subnormal, 2^-24, so any
// rounding or flush-to-zero in the conversion would break the exact compare.
TEST(GlrenderStudioDraw, HalfFloatsConvertAsStored) {
  EXPECT_EQ(R_StudioHalfToFloat(0x3C00), 1.0f);
  EXPECT_EQ(R_StudioHalfToFloat(0x0001), std::ldexp(1.0f, -24));
  EXPECT_EQ(R_StudioHalfToFloat(0xC000), -2.0f);
  EXPECT_EQ(R_StudioHalfToFloat(0x0000), 0.0f);
  EXPECT_EQ(R_StudioHalfToFloat(0x3800), 0.5f);
}

// Both weights are 77 and the rest of 255 is unassigned, so 255 - 154 = 101 goes to bone 0; bone 0
// then carries 178/255 of its x offset and bone 1 carries 77/255 of its y offset.
TEST(GlrenderStudioDraw, MissingWeightGoesToTheFirstBone) {
  std::memset(g_studio.worldtransform[0], 0, sizeof(g_studio.worldtransform[0]));
  std::memset(g_studio.worldtransform[1], 0, sizeof(g_studio.worldtransform[1]));
  g_studio.worldtransform[0][0][3] = 1.0f;
  g_studio.worldtransform[1][1][3] = 1.0f;
  mstudioboneweight_t w{{77, 77, 0, 0}, {0, 1, -1, -1}};
  float out[3][4];
  R_StudioComputeSkinMatrix(&w, out);
  EXPECT_NEAR(out[0][3], 178.0f / 255.0f, 1e-5f);
  EXPECT_NEAR(out[1][3], 77.0f / 255.0f, 1e-5f);
  // One bone: its matrix as it is.
  mstudioboneweight_t one{{255, 0, 0, 0}, {1, -1, -1, -1}};
  R_StudioComputeSkinMatrix(&one, out);
  EXPECT_EQ(out[1][3], 1.0f);
}

// Each call sees numverts as the index of the vertex just added and passes the returned state to
// the next call. Five vertices give three triangles: a strip flips every other winding to (2, 1,
// 3), while a fan shares vertex 0.
TEST(GlrenderStudioDraw, StripsAndFansBecomeTriangles) {
  struct Case {
    bool strip;
    std::vector<uint16_t> elems;
  } cases[] = {
      {true, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
      {false, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
  };
  for (const Case &c : cases) {
    g_studio.numverts = g_studio.numelems = 0;
    int state = 0;
    for (int i = 0; i < 5; ++i) {
      state = R_StudioBuildIndices(c.strip, state);
      g_studio.numverts++;
    }
    EXPECT_EQ(std::vector<uint16_t>(g_studio.arrayelems, g_studio.arrayelems + g_studio.numelems), c.elems);
  }
  // Counts go back to zero so no later test starts with these indices.
  g_studio.numverts = g_studio.numelems = 0;
}

}  // namespace
