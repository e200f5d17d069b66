// The client's 2D entries as the stand-in engine draws them through the renderer: the
// sprites it loads become textures and models of the renderer, and sprite draws,
// fills and characters reach the picture with their render modes.
#include <gtest/gtest.h>

#include <array>

#include "engine/sprite.h"
#include "glrender/gl_texture.h"
#include "glrender/gl_triapi.h"
#include "glrender/r_entries.h"
#include "host/client/client_draw.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/sprites/sprite_file.h"
#include "host/sprites/sprites.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::ConsoleHas;
using glrender_test::GLRendererTest;
using Texel = std::array<uint8_t, 4>;
namespace draw = host::client_draw;

// A 4 x 4 sprite: opaque white but for a transparent texel at (1, 1); a second frame
// opaque red.
HSPRITE LoadTestSprite() {
  // The sprite is encoded into the engine's file store under its path before it is loaded from
  // that path, so the returned handle refers to these two frames.
  host::SpriteFile file;
  std::vector<uint8_t> white(4 * 4 * 4, 255);
  // Texel (1, 1) starts at byte (1 * 4 + 1) * 4 = 20; all four bytes are zeroed, alpha included,
  // so it is both transparent and black.
  for (int i = 0; i < 4; ++i) white[(1 * 4 + 1) * 4 + i] = 0;
  std::vector<uint8_t> red(4 * 4 * 4, 0);
  // Red and alpha are set to 255 in every texel while green and blue stay 0.
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  file.frames.push_back({4, 4, white});
  file.frames.push_back({4, 4, red});
  host::Engine().files.Put("sprites/test.spr", host::EncodeSpriteFile(file));
  return host::sprites::Load("sprites/test.spr");
}

class GlrenderHud : public GLRendererTest {
 protected:
  // A frame over an opaque grey ground.
  template <typename Draw>
  const host::gl::Picture &GreyFrame(Draw draw) {
    return Frame([&] {
      // The grey fill covers the whole 64 x 48 frame with opaque 100, so any pixel a draw leaves
      // alone reads {100, 100, 100}.
      Ref().FillRGBA(kRenderNormal, 0, 0, 64, 48, 100, 100, 100, 255);
      draw();
    });
  }
  static Texel At(const host::gl::Picture &picture, int x, int y) {
    // The picture's alpha is dropped and replaced by 255, so the tests compare colour only.
    const auto p = picture.At(x, y);
    return {p[0], p[1], p[2], 255};
  }
};

TEST_F(GlrenderHud, SpriteFramesBecomeNearestClampedTexturesOfASpriteModel) {
  const HSPRITE sprite = LoadTestSprite();
  const model_t *model = host::sprites::Model(sprite);
  ASSERT_NE(model, nullptr);
  // The model's cache data is the sprite header, whose frame records point at the frames with
  // their texture numbers.
  const auto *header = static_cast<const msprite_t *>(model->cache.data);
  for (int i = 0; i < 2; ++i) {
    const auto *frame = static_cast<const mspriteframe_t *>(header->frames[i].frameptr);
    const gl_texture_t *texture = R_GetTexture(frame->gl_texturenum);
    ASSERT_NE(frame->gl_texturenum, 0) << i;
    EXPECT_EQ(texture->numMips, 1) << i;
    // All three flags must be set, not just one of them.
    EXPECT_EQ(texture->flags & (TF_NEAREST | TF_CLAMP | TF_NOMIPMAP), TF_NEAREST | TF_CLAMP | TF_NOMIPMAP) << i;
  }
  // The renderer finds the frames through the engine, as its sprite drawing does.
  EXPECT_EQ(gEngfuncs.R_GetSpriteFrame(model, 1, 0.0f), header->frames[1].frameptr);
  EXPECT_TRUE(TriSpriteTexture(const_cast<model_t *>(model), 0));
  // Sprites need nothing built; a model of no kind is the engine's mistake.
  EXPECT_TRUE(Ref().Mod_ProcessRenderData(const_cast<model_t *>(model), true, nullptr, 0));
  model_t bad{};
  bad.type = mod_bad;
  // A mod_bad model is refused and reported through the engine's errors as type -1.
  EXPECT_FALSE(Ref().Mod_ProcessRenderData(&bad, true, nullptr, 0));
  ASSERT_FALSE(host::Engine().errors.Messages().empty());
  EXPECT_EQ(host::Engine().errors.Messages().back(), "Mod_ProcessRenderData: unsupported type -1");
}

TEST_F(GlrenderHud, AWhiteSpriteAddedInTheHudColour) {
  const HSPRITE sprite = LoadTestSprite();
  const auto &picture = Frame([&] {
    Ref().R_ClearScreen();
    // In additive mode a white texel times the colour 255, 160, 0 is added to black, which gives
    // exactly that colour at (10, 10).
    draw::SetSprite(sprite, 255, 160, 0);
    draw::DrawSprite(kRenderTransAdd, 0, 10, 10, nullptr);
  });
  EXPECT_EQ(At(picture, 10, 10), (Texel{255, 160, 0, 255}));
  EXPECT_EQ(At(picture, 11, 11), (Texel{0, 0, 0, 255})) << "a transparent texel adds nothing";
  // The sprite spans x 10 to 13, so x 14 lies outside it.
  EXPECT_EQ(At(picture, 14, 10), (Texel{0, 0, 0, 255})) << "four pixels wide";
}

TEST_F(GlrenderHud, HolesLeaveTheGroundNormalCoversIt) {
  const HSPRITE sprite = LoadTestSprite();
  const auto &holes = GreyFrame([&] {
    draw::SetSprite(sprite, 255, 255, 255);
    // Alpha mode skips the transparent texel, so the grey ground shows through at (11, 11).
    draw::DrawSprite(kRenderTransAlpha, 0, 10, 10, nullptr);
  });
  EXPECT_EQ(At(holes, 10, 10), (Texel{255, 255, 255, 255}));
  EXPECT_EQ(At(holes, 11, 11), (Texel{100, 100, 100, 255}));
  const auto &normal = GreyFrame([&] {
    draw::SetSprite(sprite, 255, 255, 255);
    // Normal mode draws the transparent texel as its stored colour, which is black, and covers the
    // ground.
    draw::DrawSprite(kRenderNormal, 0, 10, 10, nullptr);
  });
  EXPECT_EQ(At(normal, 11, 11), (Texel{0, 0, 0, 255}));
}

TEST_F(GlrenderHud, FramesRectanglesAndHandles) {
  const HSPRITE sprite = LoadTestSprite();
  // Get creates the variable as "0" if it is missing and Set then forces it to "1", so the
  // developer message about the missing frame is printed.
  host::Engine().cvars.Get("developer", "0", 0, "");
  host::Engine().cvars.Set("developer", "1");
  const wrect_t part = {2, 9, 2, 9};  // clipped to (2 4 2 4): a 2 x 2 square
  const auto &picture = GreyFrame([&] {
    draw::SetSprite(sprite, 255, 255, 255);
    // The part is drawn at (10, 10), so the 2 x 2 square covers 10 and 11 and leaves (12, 12)
    // grey; frame 5 falls back to frame 1, which is red.
    draw::DrawSprite(kRenderNormal, 5, 10, 10, &part);
    // Handle 0 and the unknown handle 9999 are drawn at (30, 30), where only the ground must show.
    draw::SetSprite(0, 255, 255, 255);
    draw::DrawSprite(kRenderNormal, 0, 30, 30, nullptr);
    draw::SetSprite(9999, 255, 255, 255);
    draw::DrawSprite(kRenderNormal, 0, 30, 30, nullptr);
  });
  EXPECT_EQ(At(picture, 11, 11), (Texel{255, 0, 0, 255})) << "past the last frame: the last";
  EXPECT_EQ(At(picture, 12, 12), (Texel{100, 100, 100, 255})) << "the rectangle is clipped to the frame";
  EXPECT_EQ(At(picture, 30, 30), (Texel{100, 100, 100, 255})) << "handles 0 and unknown draw nothing";
  EXPECT_TRUE(ConsoleHas("sprites/test.spr has no frame 5, drawing 1"));
}

TEST_F(GlrenderHud, FillsAddOrBlend) {
  const auto &picture = GreyFrame([&] {
    // Adding red 100 to grey 100 gives {200, 100, 100}.
    draw::Fill(kRenderTransAdd, 0, 0, 8, 8, 100, 0, 0, 255);
    // Red 200 at alpha 128 over grey: red 200 * 0.5 + 100 * 0.5 = 150, green 0 * 0.5 + 100 * 0.5 =
    // 50.
    draw::Fill(kRenderTransTexture, 8, 0, 8, 8, 200, 0, 0, 128);
    // Red 900 clamps to 255 and saturates over the grey; green -5 clamps to 0 and adds nothing,
    // leaving 100.
    draw::Fill(kRenderTransAdd, 16, 0, 8, 8, 900, -5, 0, 255);
  });
  EXPECT_EQ(At(picture, 2, 2), (Texel{200, 100, 100, 255}));
  const Texel blended = At(picture, 10, 2);
  EXPECT_NEAR(blended[0], 150, 2);
  EXPECT_NEAR(blended[1], 50, 2);
  EXPECT_EQ(At(picture, 18, 2), (Texel{255, 100, 100, 255})) << "colours are clamped to 0..255";
}

TEST_F(GlrenderHud, CharactersAndConsoleStringsInTheEnginesFont) {
  // 'I' of the engine's font: a bar down the middle of its 8 x 8 cell, doubled in height.
  const auto &picture = Frame([&] {
    Ref().R_ClearScreen();
    // The bar of 'I' lights column 3 of its cell in green, while column 0 stays black.
    draw::Character(0, 0, 'I', 0, 255, 0, 1.0f);
    draw::SetTextColor(1.0f, 0.0f, 0.0f);
    draw::ConsoleString(16, 0, "II");
    // The second line starts at y 20, and its doubled cell reaches row 24.
    draw::ConsoleString(16, 20, "I");
  });
  EXPECT_EQ(At(picture, 3, 4), (Texel{0, 255, 0, 255}));
  EXPECT_EQ(At(picture, 0, 4), (Texel{0, 0, 0, 255}));
  EXPECT_EQ(At(picture, 16 + 3, 4), (Texel{255, 0, 0, 255}));
  EXPECT_EQ(At(picture, 24 + 3, 4), (Texel{255, 0, 0, 255})) << "advanced by the character width";
  EXPECT_EQ(At(picture, 16 + 3, 24), (Texel{255, 255, 255, 255})) << "the colour went back to white";
}

}  // namespace
