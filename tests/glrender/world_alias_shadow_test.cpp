// The planar shadow of an alias model: the ground under it at half its brightness,
// whatever the skin the model was just drawn with, tinted or transparent, since the
// shadow is drawn untextured in black at half strength.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "glrender/gl_texture.h"
#include "glrender/r_alias.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

class GlrenderAliasShadow : public WorldTest {};

// A 2 x 2 true-colour picture of one colour, as a skin override file.
std::string SkinFile(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::string tga(18, '\0');
  tga[2] = 2;    // uncompressed true colour
  tga[12] = 2;   // width
  tga[14] = 2;   // height
  tga[16] = 32;  // bits per pixel
  tga[17] = 8;   // alpha bits
  for (int i = 0; i < 4; ++i)
    tga += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), static_cast<char>(a)};
  return tga;
}

// A pixel of the floor below the box, beside the box's own picture.
constexpr int kFloorX = 128, kFloorY = 210;

TEST_F(GlrenderAliasShadow, TheFloorUnderTheModelReadsHalfWhateverTheSkin) {
  struct Case {
    const char *what;
    const char *path;
    std::string skin;  // override file, none for the model's own opaque skin
  } cases[] = {
      {"its own skin", "models/box.mdl", ""},
      {"a half-transparent red skin", "models/half.mdl", SkinFile(255, 0, 0, 128)},
      {"a transparent skin", "models/clear.mdl", SkinFile(0, 255, 0, 0)},
  };
  RunLines({"world build grid 1", "world view 128 128 64 0 0 0"});
  const host::gl::Picture empty = SceneFrame();
  const auto floor = empty.At(kFloorX, kFloorY);
  ASSERT_GT(floor[0], 40);
  int entity = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.skin.empty()) {
      ASSERT_TRUE(host::Engine().files.Put(std::string(c.path) + "_0.tga", c.skin));
    }
    const std::string number = std::to_string(entity++);
    RunLines({std::string("make model alias_box ") + c.path, std::string("model ") + c.path, "cvar r_shadows 1",
              "world entity " + number + " " + c.path + " origin [240 128 64]"});
    // The skin drawn just before the shadow is the one asked for.
    const model_t *model = host::Entities().Find(entity - 1)->model;
    ASSERT_NE(model, nullptr);
    const auto *header = static_cast<const aliashdr_t *>(model->cache.data);
    const gl_texture_t *skin = R_GetTexture(header->gl_texturenum[0][0]);
    EXPECT_EQ(!c.skin.empty(), (skin->flags & TF_HAS_ALPHA) != 0);
    const auto shadowed = SceneFrame().At(kFloorX, kFloorY);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(2 * shadowed[k], floor[k], 4) << "channel " << k;
    RunLines(
        {"cvar r_shadows 0", "world entity " + number + " " + c.path + " curstate.effects 0x80"});  // placed, not drawn
  }
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
