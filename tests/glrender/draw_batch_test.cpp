// 2D drawing with batches that outlive glEnd against the same frame drawn batch by batch:
// every pixel the same, on the driver's ES version and on the forced ES 2.0 profile, and
// a frame of fills and pictures in as many draws as it has state changes plus one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "glrender/gl2_shim/gl2_shim.h"
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "host/core/engine.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::GLRendererTest;
using host::Engine;

const char *const kDraws[] = {"glDrawArrays", "glDrawElements", "glDrawRangeElements", "glDrawRangeElementsBaseVertex"};

size_t DrawCalls() {
  size_t total = 0;
  for (const char *name : kDraws) total += host::gl::RecordedCalls(name);
  return total;
}

class GlrenderBatching : public GLRendererTest {
 protected:
  bool BindOnSetUp() const override { return false; }
  void SetUp() override {
    Engine().cvars.Get("developer", "1", 0, "");
    host::gl::RecordCalls({kDraws[0], kDraws[1], kDraws[2], kDraws[3]});
    GLRendererTest::SetUp();
  }

  // An 8 x 8 texture: a pattern of colours with fully transparent texels, so that the
  // alpha test has something to throw away.
  int MakeTexture(const char *name, uint8_t seed) {
    std::vector<uint8_t> texels(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
      texels[i * 4 + 0] = static_cast<uint8_t>(seed + i * 37);
      texels[i * 4 + 1] = static_cast<uint8_t>(seed * 3 + i * 11);
      texels[i * 4 + 2] = static_cast<uint8_t>(255 - i * 4);
      texels[i * 4 + 3] = i % 5 == 0 ? 0 : static_cast<uint8_t>(96 + i * 2);
    }
    return Ref().GL_CreateTexture(name, 8, 8, texels.data(),
                                  static_cast<texFlags_t>(TF_HAS_ALPHA | TF_NEAREST | TF_NOMIPMAP));
  }

  // A HUD-like frame that changes every kind of state a batch depends on: blend modes,
  // colours, textures, alpha test and its reference, the 2D offset, primitives other
  // than quads, and a per-vertex colour in the middle of a batch.
  void DrawHud(int first, int second) {
    const ref_interface_t &ref = Ref();
    ref.R_ClearScreen();
    for (int i = 0; i < 60; ++i) {
      const int mode = i % 7 == 3 ? kRenderTransAdd : kRenderTransTexture;
      ref.FillRGBA(mode, static_cast<float>((i * 7) % 56), static_cast<float>((i * 5) % 40), 9, 7,
                   static_cast<byte>(i * 41), static_cast<byte>(200 - i), static_cast<byte>(i * 13),
                   static_cast<byte>(80 + i * 2));
    }
    for (int i = 0; i < 40; ++i) {
      if (i == 20) ref.R_Set2DOffset(3, 2);
      ref.GL_SetRenderMode(i % 9 < 4 ? kRenderTransTexture : kRenderNormal);
      pglColor4ub(255, static_cast<GLubyte>(255 - i * 3), 255, static_cast<GLubyte>(255 - i * 4));
      ref.R_DrawStretchPic(static_cast<float>((i * 11) % 50), static_cast<float>((i * 3) % 36), 12, 10, 0, 0,
                           1.0f + (i % 3) * 0.5f, 1, i % 4 == 0 ? second : first);
    }
    pglAlphaFunc(GL_GREATER, 0.5f);
    for (int i = 0; i < 10; ++i) ref.R_DrawStretchPic(static_cast<float>(i * 6), 30, 6, 6, 0, 0, 1, 1, first);
    pglAlphaFunc(GL_GREATER, 0.0f);
    ref.R_Set2DOffset(0, 0);

    // Triangles with a colour per vertex from their second vertex on, then a fan.
    ref.GL_SetRenderMode(kRenderTransTexture);
    ref.GL_Bind(0, static_cast<unsigned>(ref.GL_FindTexture("*white")));
    for (int t = 0; t < 6; ++t) {
      const float x = static_cast<float>(t * 10);
      pglBegin(GL_TRIANGLES);
      pglTexCoord2f(0, 0);
      pglVertex2f(x, 40);
      pglColor4f(0.2f * t, 1.0f, 0.5f, 0.7f);
      pglTexCoord2f(1, 0);
      pglVertex2f(x + 9, 40);
      pglTexCoord2f(1, 1);
      pglVertex2f(x + 4, 47);
      pglEnd();
    }
    pglColor4f(0.9f, 0.3f, 0.1f, 0.5f);
    pglBegin(GL_TRIANGLE_FAN);
    pglVertex2f(40, 10);
    pglVertex2f(60, 10);
    pglVertex2f(60, 30);
    pglVertex2f(45, 35);
    pglEnd();
    ref.GL_SetRenderMode(kRenderNormal);
    ref.FillRGBA(kRenderTransTexture, 50, 2, 10, 10, 10, 250, 10, 200);
  }
};

TEST_F(GlrenderBatching, BatchedFrameEqualsTheFrameDrawnBatchByBatch) {
  ASSERT_TRUE(Bind(64, 48));
  const int first = MakeTexture("test/batch_first", 7);
  const int second = MakeTexture("test/batch_second", 101);
  ASSERT_NE(0, first);
  ASSERT_NE(0, second);

  GL2_Context().batch_2d = false;
  host::gl::ResetRecordedCalls();
  const host::gl::Picture unbatched = Frame([&] { DrawHud(first, second); });
  const size_t unbatched_draws = DrawCalls();

  GL2_Context().batch_2d = true;
  host::gl::ResetRecordedCalls();
  const host::gl::Picture batched = Frame([&] { DrawHud(first, second); });
  const size_t batched_draws = DrawCalls();

  ASSERT_EQ(unbatched.width, batched.width);
  ASSERT_EQ(unbatched.height, batched.height);
  size_t different = 0, lit = 0;
  for (size_t i = 0; i < batched.rgba.size(); i += 4) {
    if (memcmp(&batched.rgba[i], &unbatched.rgba[i], 4) != 0) ++different;
    if (batched.rgba[i] != 0 || batched.rgba[i + 1] != 0 || batched.rgba[i + 2] != 0) ++lit;
  }
  EXPECT_EQ(0u, different) << "pixels that differ between the batched and the unbatched frame";
  EXPECT_GT(lit, batched.rgba.size() / 4 / 2) << "the frame shows what was drawn";
  EXPECT_LT(batched_draws, unbatched_draws) << "batched " << batched_draws << ", unbatched " << unbatched_draws;
}

// 200 fills of different colours and 200 pictures of one texture: one state change (the
// fills blend, the pictures sample a texture), so two draws.
TEST_F(GlrenderBatching, FillsAndPicturesTakeOneDrawPerStateChangePlusOne) {
  ASSERT_TRUE(Bind(64, 48));
  const int white = Ref().GL_FindTexture("*white");
  host::gl::ResetRecordedCalls();
  Frame([&] {
    for (int i = 0; i < 200; ++i)
      Ref().FillRGBA(kRenderTransTexture, static_cast<float>(i % 50), static_cast<float>(i % 40), 8, 8,
                     static_cast<byte>(i), 64, 200, 160);
    for (int i = 0; i < 200; ++i)
      Ref().R_DrawStretchPic(static_cast<float>(i % 48), static_cast<float>(i % 32), 16, 16, 0, 0, 1, 1, white);
  });
  EXPECT_EQ(2u, DrawCalls());
}

// Frame after frame until the streams have started over twice: every frame makes no
// more draws than its state changes plus one, as the emulation counts them, and its
// count of draws is what the GL received.
TEST_F(GlrenderBatching, NoFrameDrawsMoreThanItsStateChangesPlusOne) {
  ASSERT_TRUE(Bind(64, 48));
  const int first = MakeTexture("test/batch_first", 7);
  const int second = MakeTexture("test/batch_second", 101);
  const int white = Ref().GL_FindTexture("*white");
  const auto fills_and_pictures = [&] {
    for (int i = 0; i < 200; ++i)
      Ref().FillRGBA(kRenderTransTexture, static_cast<float>(i % 50), static_cast<float>(i % 40), 8, 8,
                     static_cast<byte>(i), 64, 200, 160);
    for (int i = 0; i < 200; ++i)
      Ref().R_DrawStretchPic(static_cast<float>(i % 48), static_cast<float>(i % 32), 16, 16, 0, 0, 1, 1, white);
  };
  const struct {
    const char *name;
    std::function<void()> draw;
  } cases[] = {
      {"fills and pictures", fills_and_pictures},
      {"the HUD frame", [&] { DrawHud(first, second); }},
  };
  constexpr int kMostFrames = 1000;  // far more than two passes over the streams take
  for (const auto &c : cases) {
    const gl2wrap_stats_t &stats = GL2_Context().stats;
    int restarts = 0;
    for (int frame = 0; restarts < 2 && frame < kMostFrames; ++frame) {
      const GLint position = GL2_Context().streams.end;
      const gl2wrap_stats_t before = stats;
      host::gl::ResetRecordedCalls();
      Frame(c.draw);
      const uint64_t draws = stats.draws - before.draws, changes = stats.state_changes - before.state_changes;
      ASSERT_LE(draws, changes + 1) << c.name << ", frame " << frame << ": " << draws << " draws, " << changes
                                    << " state changes";
      ASSERT_EQ(DrawCalls(), draws) << c.name << ", frame " << frame << ": draws the GL received";
      if (GL2_Context().streams.end < position) ++restarts;
    }
    EXPECT_EQ(2, restarts) << c.name << ": the streams started over";
  }
}

}  // namespace
