// 2D drawing, the triangle interface and the render targets on a real context, checked
// on the picture each frame swaps out.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "glrender/gl_rtarget.h"
#include "glrender/gl_texture.h"
#include "glrender/gl_triapi.h"
#include "glrender/r_entries.h"
#include "host/core/engine.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::ConsoleHas;
using glrender_test::GLRendererTest;
using glrender_test::TakeConsole;
using host::Engine;
using Texel = std::array<uint8_t, 4>;

// A cleared frame reads as transparent black, so kClear carries alpha 0 while the red fill is
// opaque.
const Texel kRed = {255, 0, 0, 255};
const Texel kClear = {0, 0, 0, 0};

class GlrenderDraw : public GLRendererTest {
 protected:
  // Each test calls Bind itself, choosing the window size it needs.
  bool BindOnSetUp() const override { return false; }
  void SetUp() override {
    Engine().cvars.Get("developer", "1", 0, "");
    // Get only registers the variable, so Set is needed to make it 1 even when it was already
    // registered with another value.
    Engine().cvars.Set("developer", "1");
    // glViewport is recorded from before the base setup, so later tests can count its calls.
    host::gl::RecordCalls({"glViewport"});
    GLRendererTest::SetUp();
  }

  // A red 16 x 16 fill at (8, 8) over a cleared frame.
  const host::gl::Picture &RedSquare() {
    return Frame([&] {
      Ref().R_ClearScreen();
      // The fill covers pixels 8 to 23 on both axes.
      Ref().FillRGBA(kRenderTransTexture, 8, 8, 16, 16, 255, 0, 0, 255);
    });
  }

  // Only red, green and blue are compared, each within 1, because blending rounds and the alpha is
  // not checked.
  static bool Near(const Texel &a, const Texel &b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 1) return false;
    return true;
  }
};

TEST_F(GlrenderDraw, FillLandsWhereTheOffsetAndRotationPutIt) {
  ASSERT_TRUE(Bind(64, 64));
  struct Case {
    const char *what;
    ref_screen_rotation_t rotation;
    float offset_x, offset_y;
    int in_x, in_y, out_x, out_y;  // picture pixels, counted from the top left
  };
  // Rotated clockwise a point (x, y) shows at (64 - y, x); anticlockwise at (y, 64 - x).
  const Case cases[] = {
      {"plain", REF_ROTATE_NONE, 0, 0, 16, 16, 30, 30},
      {"offset", REF_ROTATE_NONE, 10, 20, 26, 36, 12, 12},
      {"clockwise", REF_ROTATE_CW, 0, 0, 48, 16, 16, 16},
      {"anticlockwise", REF_ROTATE_CCW, 0, 0, 16, 48, 16, 16},
      {"upside down draws as plain", REF_ROTATE_UD, 0, 0, 16, 16, 30, 30},
  };
  // Plain: (16, 16) lies inside 8..23 and (30, 30) outside. Offset 10, 20: the fill moves to x
  // 18..33 and y 28..43. Clockwise: the source point (16, 16) shows at (48, 16), while picture
  // (16, 16) maps back to source (16, 48), outside the fill.
  for (const Case &c : cases) {
    Ref().R_SetDisplayTransform(c.rotation, 0, 0, 1.0f, 1.0f);
    Ref().R_Set2DOffset(c.offset_x, c.offset_y);
    const host::gl::Picture &picture = RedSquare();
    EXPECT_EQ(kRed, picture.At(c.in_x, c.in_y)) << c.what;
    EXPECT_EQ(kClear, picture.At(c.out_x, c.out_y)) << c.what;
  }
  // The transform and the offset are restored so that later tests draw unrotated and unshifted.
  Ref().R_SetDisplayTransform(REF_ROTATE_NONE, 0, 0, 1.0f, 1.0f);
  Ref().R_Set2DOffset(0, 0);
}

TEST_F(GlrenderDraw, AnOffsetSetIn2DModeTakesEffectAtOnce) {
  ASSERT_TRUE(Bind());
  const host::gl::Picture &picture = Frame([&] {
    Ref().R_ClearScreen();
    // The offset is set after the frame has entered 2D mode and still moves the fill that follows
    // it, to x 18..33 and y 28..43.
    Ref().R_Set2DOffset(10, 20);
    Ref().FillRGBA(kRenderTransTexture, 8, 8, 16, 16, 255, 0, 0, 255);
    Ref().R_Set2DOffset(0, 0);
  });
  EXPECT_EQ(kRed, picture.At(26, 36));
  EXPECT_EQ(kClear, picture.At(16, 16));
}

TEST_F(GlrenderDraw, Entering2DTwiceSetsTheViewOnce) {
  ASSERT_TRUE(Bind());
  Ref().R_BeginFrame(true);
  // The recorded calls are reset after the frame begins, so only the second entry into 2D mode is
  // counted.
  host::gl::ResetRecordedCalls();
  Ref().R_Set2DMode(true);
  EXPECT_EQ(0u, host::gl::RecordedCalls("glViewport")) << "frame begin already entered 2D mode";
  Ref().R_EndFrame();
  EXPECT_FALSE(glState.in2DMode);
  EXPECT_EQ(GL_FRONT, glState.faceCull) << "leaving 2D culls front faces";
}

TEST_F(GlrenderDraw, TriangleColourFollowsTheRenderMode) {
  ASSERT_TRUE(Bind());
  // The helper draws a full-screen additive quad over a cleared black frame and returns its centre
  // pixel.
  auto draw = [&](auto setColour) {
    return Frame([&] {
             Ref().R_ClearScreen();
             Ref().GL_Bind(0, static_cast<unsigned int>(tr.whiteTexture));
             Ref().TriRenderMode(kRenderTransAdd);
             setColour();
             Ref().Begin(TRI_QUADS);
             Ref().Vertex3f(0, 0, 0);
             Ref().Vertex3f(64, 0, 0);
             Ref().Vertex3f(64, 48, 0);
             Ref().Vertex3f(0, 48, 0);
             Ref().End();
             Ref().TriRenderMode(kRenderNormal);
           })
        .At(32, 24);
  };
  // In additive mode the colour is scaled by its alpha: 1.0 * 0.5 * 255 gives about 128, and 0.5 *
  // 0.5 * 255 gives about 64.
  const Texel half = draw([] { TriColor4f(1.0f, 0.5f, 0.0f, 0.5f); });
  EXPECT_TRUE(Near(Texel({128, 64, 0, 0}), half)) << int(half[0]) << " " << int(half[1]) << " " << int(half[2]);
  EXPECT_EQ(0.5f, ds.triRGBA[3]) << "the colour is kept as given";
  const Texel bright = draw([] {
    TriColor4f(1.0f, 0.5f, 0.0f, 0.5f);
    // Brightness 2 doubles the scaled colour: red reaches 1.0 * 0.5 * 2 = 1.0, so 255, and green
    // 0.5 * 0.5 * 2 = 0.5, so 128.
    TriBrightness(2.0f);
  });
  EXPECT_TRUE(Near(Texel({255, 128, 0, 0}), bright))
      << int(bright[0]) << " " << int(bright[1]) << " " << int(bright[2]);
}

TEST_F(GlrenderDraw, TriangleCullAndFogRecords) {
  ASSERT_TRUE(Bind());
  Ref().CullFace(TRI_FRONT);
  EXPECT_EQ(GL_FRONT, glState.faceCull);
  // TRI_NONE records 0 as the culled face.
  Ref().CullFace(TRI_NONE);
  EXPECT_EQ(0, glState.faceCull);

  float colour[3] = {255, 128, 0};
  RI.fogEnabled = false;
  TriFogParams(0.0f, 0);
  // The colour is given in 0..255 and stored divided by 255, so green 128 becomes 128 / 255; a
  // start below the end turns custom fog on.
  TriFog(colour, 100, 500, 1);
  EXPECT_TRUE(RI.fogCustom);
  EXPECT_FLOAT_EQ(128.0f / 255.0f, RI.fogColor[1]);
  EXPECT_TRUE(RI.fogSkybox) << "linear fog takes the sky box too";
  TriFog(colour, 500, 500, 1);
  EXPECT_FALSE(RI.fogCustom) << "start not below end switches custom fog off";
  EXPECT_FALSE(glState.isFogEnabled);
}

TEST_F(GlrenderDraw, WorldToScreenOfAPointInTheViewPlane) {
  ASSERT_TRUE(Bind());
  Matrix4x4_LoadIdentity(RI.worldviewProjectionMatrix);
  RI.worldviewProjectionMatrix[3][3] = 0.0f;  // w = 0 for every point: all lie in the view plane
  RI.rvp.viewport[2] = 100;
  RI.rvp.viewport[3] = 50;
  const float world[3] = {0.5f, 0.5f, 1.0f};
  float screen[3] = {};
  // With the viewport 100 x 50, x becomes (0.5 + 1) / 2 * 100 = 75, and y is flipped to (1 - 0.5)
  // / 2 * 50 = 12.5.
  EXPECT_EQ(1, TriWorldToScreen(world, screen));
  EXPECT_FLOAT_EQ(75.0f, screen[0]) << "x stays undivided";
  EXPECT_FLOAT_EQ(12.5f, screen[1]);
}

TEST_F(GlrenderDraw, ScaledSceneTargetsAreReportedAndPresented) {
  ASSERT_TRUE(Bind(1280, 720));
  // At scale 0.5 the 1280 x 720 window gets a 640 x 360 scene target.
  Engine().cvars.Set("r_scene_scale", "0.5");
  TakeConsole();
  const host::gl::Picture &picture = Frame([&] {
    Ref().R_ClearScreen();
    Ref().FillRGBA(kRenderTransTexture, 0, 0, 1280, 720, 255, 0, 0, 255);
  });
  // Without framebuffer objects the scale is refused with a message, and nothing else is checked.
  if (!GL_Support(GL_FRAMEBUFFER_OBJECT_EXT)) {
    EXPECT_TRUE(ConsoleHas("r_scene_scale requires framebuffer objects, which are not supported"));
    return;
  }
  EXPECT_TRUE(ConsoleHas("GL_CheckRenderTargets: scene 640x360 (0x MSAA), screen 1280x720"));
  EXPECT_EQ(640, tr.targets.scene.width);
  EXPECT_EQ(1280, tr.targets.screen.width);
  // The fill drawn into the smaller scene still reaches the window's centre through the screen
  // target.
  EXPECT_EQ(kRed, picture.At(640, 360)) << "the screen target reaches the window";

  // Going back to scale 1 turns the targets off and frees the screen texture.
  Engine().cvars.Set("r_scene_scale", "1");
  Frame([] {});
  EXPECT_FALSE(GL_RenderTargetsActive());
  EXPECT_EQ(0, Ref().GL_FindTexture("*fbo_screen"));
}

TEST_F(GlrenderDraw, AFailedTargetIsReportedOnce) {
  ASSERT_TRUE(Bind(100, 60));
  if (!GL_Support(GL_FRAMEBUFFER_OBJECT_EXT)) GTEST_SKIP() << "no framebuffer objects on this context";
  // Without NPOT textures the 50 x 30 colour texture comes back rounded.
  const bool npot = GL_Support(GL_ARB_TEXTURE_NPOT_EXT);
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, false);
  Engine().cvars.Set("r_scene_scale", "0.5");
  TakeConsole();
  Frame([] {});
  EXPECT_TRUE(ConsoleHas("GL_CreateRenderTarget: for *fbo_scene got 64x32 texture, expected 50x30"));
  EXPECT_TRUE(ConsoleHas("r_scene_scale: can't create render targets, rendering directly to the window"));
  EXPECT_EQ(0, Ref().GL_FindTexture("*fbo_scene")) << "the failed target leaves no texture";
  TakeConsole();
  // The second frame must not print the failure message again.
  Frame([] {});
  EXPECT_FALSE(ConsoleHas("can't create render targets"));
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, npot);
  // The scale is set back to 1 so that later tests render straight to the window.
  Engine().cvars.Set("r_scene_scale", "1");
}

}  // namespace
