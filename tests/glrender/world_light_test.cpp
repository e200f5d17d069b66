// Light styles animated from their patterns, and the light read under a point.
#include <gtest/gtest.h>

#include <cmath>

#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "host/world/world_scene.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

class GlrenderWorldLight : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    BuildStandardWorld();
  }
  // Runs the styles once at the given style time, with a frame of `frame` seconds.
  int StyleAt(int style, float time, double frame = 0.0) {
    host::world::WorldScene &scene = host::world::Scene();
    scene.styles[style].time = time;
    scene.client.oldtime = 10.0;
    scene.client.time = 10.0 + frame;
    Ref().CL_RunLightStyles(scene.styles);
    return static_cast<int>(Ref().RefGetParm(PARM_LIGHTSTYLEVALUE, style));
  }
  static void Pattern(int style, const char *pattern, bool lerp = false) {
    ASSERT_EQ(host::world::SetLightStyle(style, pattern, lerp), "");
  }
  colorVec LightAt(float x, float y, float z) {
    const vec3_t point = {x, y, z};
    return Ref().R_LightPoint(point);
  }
};

TEST_F(GlrenderWorldLight, StylesReadTheirLettersTenStepsASecond) {
  Pattern(1, "");
  Pattern(2, "a");
  Pattern(3, "m");
  Pattern(4, "z");
  Pattern(5, "az");
  Pattern(6, "az", true);
  const struct {
    int style;
    float time;
    int value;
  } cases[] = {
      {1, 0.0f, 256},
      {2, 0.0f, 0},
      {3, 0.0f, 264},
      {4, 0.0f, 550},
      {5, 0.05f, 0},
      {5, 0.15f, 550},
      {6, 0.05f, 0},
      {6, 0.15f, 550},
      // A clock that stepped back leaves a negative time: its steps count from the end.
      {5, -0.05f, 550},
      {5, -0.15f, 0},
      {5, -1.05f, 550},
  };
  for (const auto &c : cases) EXPECT_EQ(StyleAt(c.style, c.time), c.value) << c.style << " at " << c.time;

  // Interpolated only when the style allows it and the engine asks for it.
  EXPECT_EQ(StyleAt(6, 0.025f), 0);
  host::Engine().cvars.Set("cl_lightstyle_lerping", "1");
  EXPECT_EQ(StyleAt(6, 0.025f), 137);
  EXPECT_EQ(StyleAt(5, 0.025f), 0);
  host::Engine().cvars.Set("cl_lightstyle_lerping", "0");
}

TEST_F(GlrenderWorldLight, AFrameLongerThanATenthAdvancesNothing) {
  Pattern(5, "az");
  EXPECT_EQ(StyleAt(5, 0.05f, 0.2), 0);
  EXPECT_FLOAT_EQ(host::world::Scene().styles[5].time, 0.05f);
  EXPECT_EQ(StyleAt(5, 0.05f, 0.1), 550);
  host::world::Scene().client.paused = 1;
  EXPECT_EQ(StyleAt(5, 0.05f, 0.1), 0);
  host::world::Scene().client.paused = 0;
}

TEST_F(GlrenderWorldLight, FullbrightSetsEveryStyleTo65536) {
  Pattern(3, "m");
  host::Engine().cvars.Set("r_fullbright", "1");
  EXPECT_EQ(StyleAt(0, 0.0f), 65536);
  EXPECT_EQ(StyleAt(3, 0.0f), 65536);
  host::Engine().cvars.Set("r_fullbright", "0");
}

TEST_F(GlrenderWorldLight, TheLightUnderAPointComesFromTheFloorsSamples) {
  StyleAt(0, 0.0f);
  colorVec c = LightAt(0, 0, 64);
  EXPECT_EQ(c.r, 128u);
  EXPECT_EQ(c.g, 128u);
  EXPECT_EQ(c.b, 128u);
  EXPECT_EQ(c.a, 0u);

  Pattern(0, "m");
  StyleAt(0, 0.0f);
  c = LightAt(0, 0, 64);
  EXPECT_EQ(c.r, 132u);
  EXPECT_EQ(c.b, 132u);

  host::Engine().cvars.Set("r_fullbright", "1");
  StyleAt(0, 0.0f);
  c = LightAt(0, 0, 64);
  EXPECT_EQ(c.r, 255u);
  EXPECT_EQ(c.g, 255u);
  host::Engine().cvars.Set("r_fullbright", "0");
}

TEST_F(GlrenderWorldLight, AWorldWithoutLightDataIsWhiteEverywhere) {
  RunLines({"world build nolight"});
  const colorVec c = LightAt(0, 0, 64);
  EXPECT_EQ(c.r, 255u);
  EXPECT_EQ(c.g, 255u);
  EXPECT_EQ(c.b, 255u);
  EXPECT_EQ(c.a, 0u);
}

TEST_F(GlrenderWorldLight, AnEntityIsLitFromTheFloorAndItsMultiplier) {
  StyleAt(0, 0.0f);
  cl_entity_t ent{};
  ent.origin[2] = 64.0f;
  vec3_t dir;
  alight_t light{};
  light.plightvec = dir;
  R_EntityDynamicLight(&ent, &light, true, 0.0, nullptr, nullptr);
  EXPECT_EQ(ent.cvFloorColor.r, 128u);
  // An even floor lights straight down; "direct" 0.9 takes a tenth of it to the ambient.
  EXPECT_EQ(light.shadelight, 115);
  EXPECT_EQ(light.ambientlight, 13);
  EXPECT_NEAR(dir[2], -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(light.color[0], 1.0f);

  ent.curstate.renderfx = kRenderFxLightMultiplier;
  ent.curstate.iuser[3] = 20;
  R_EntityDynamicLight(&ent, &light, true, 0.0, nullptr, nullptr);
  EXPECT_EQ(ent.cvFloorColor.r, 256u);
  EXPECT_LE(light.ambientlight, 128);
  EXPECT_FLOAT_EQ(light.color[1], 1.0f);
}

TEST_F(GlrenderWorldLight, ALightCloserThanOneUnitIsNotDividedByItsDistance) {
  // Far outside the world no sample lights the entity: only the dynamic light does.
  RunLines({"world light 0 2000.5 0 64 100 255 255 255"});
  cl_entity_t ent{};
  ent.origin[0] = 2000.0f;
  ent.origin[2] = 64.0f;
  alight_t light{};
  R_EntityDynamicLight(&ent, &light, true, 0.0, nullptr, nullptr);
  EXPECT_EQ(ent.cvFloorColor.r, 0u);
  EXPECT_EQ(light.shadelight, 44);  // 0.9 x |(0, 0, -1) + 99.5 x (-0.5, 0, 0)|
  EXPECT_LE(light.ambientlight, 128);
}

}  // namespace
