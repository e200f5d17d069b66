// Studio textures: embedded pictures by their "#" names, colour-remap copies and
// replacement files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "host/core/engine.h"
#include "host/studio/studio_engine.h"
#include "host/studio/studio_generator.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::ConsoleHas;
using glrender_test::TakeConsole;
using glrender_test::WorldTest;

// Each test starts from fresh twobone bytes and a studio model_t named models/box.mdl with its own
// memory pool, which TearDown frees while also resetting host_allow_materials.
class GlrenderStudioTextures : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    bytes_ = host::studio::Write(*host::studio::Preset("twobone"), "models/box.mdl").model;
    std::snprintf(model_.name, sizeof(model_.name), "models/box.mdl");
    model_.type = mod_studio;
    model_.mempool = Mem_AllocPool("studio test");
  }
  void TearDown() override {
    Mem_FreePool(&model_.mempool);
    host::Engine().cvars.Set("host_allow_materials", "0");
    WorldTest::TearDown();
  }
  // Both read the current bytes_, so they stay valid after a test writes a new model into it.
  studiohdr_t *Header() { return reinterpret_cast<studiohdr_t *>(bytes_.data()); }
  mstudiotexture_t &Texture() { return *reinterpret_cast<mstudiotexture_t *>(bytes_.data() + Header()->textureindex); }

  std::vector<uint8_t> bytes_;
  model_t model_{};
};

// A texture number other than the default shows that the embedded pixels were uploaded.
TEST_F(GlrenderStudioTextures, EmbeddedTexturesLoadByTheirHashNames) {
  Mod_StudioLoadTextures(&model_, Header());
  const int number = Texture().index;
  ASSERT_NE(number, tr.defaultTexture);
  EXPECT_STREQ(GL_TextureName(static_cast<unsigned int>(number)), "#models/box/skin.mdl");

  // Pixels outside the file: the default texture.
  bytes_ = host::studio::Write(*host::studio::Preset("twobone"), "models/box.mdl").model;
  // Its pixels would start 10 bytes before the end of the file and run past it, so the load falls
  // back to the default texture.
  Texture().index = Header()->length - 10;
  Mod_StudioLoadTextures(&model_, Header());
  EXPECT_EQ(Texture().index, tr.defaultTexture);
}

// DM_Base takes a fixed 160 to 191 range. A remap name gives its own three numbers, and the Remap2
// case shows that a capital prefix is accepted and that 400 and 999 are held to 255. Each load
// adds one copy that shares the texture's GL number.
TEST_F(GlrenderStudioTextures, RemapTexturesGetCopiesWithTheirRanges) {
  struct Case {
    const char *name;
    int min, max, total;
    const char *copy;
  } cases[] = {
      {"DM_Base.bmp", 160, 191, 223, "DM_Base"},
      {"remap1_010_020_030.bmp", 10, 20, 30, "DM_User"},
      {"Remap2_400_005_999", 255, 5, 255, "DM_User"},
  };
  for (const Case &c : cases) {
    // Fresh bytes for each case, since the previous load set the remapped flag and changed the
    // index.
    bytes_ = host::studio::Write(*host::studio::Preset("twobone"), "models/box.mdl").model;
    std::snprintf(Texture().name, sizeof(Texture().name), "%s", c.name);
    const int before = model_.numtextures;
    Mod_StudioLoadTextures(&model_, Header());
    ASSERT_EQ(model_.numtextures, before + 1) << c.name;
    const texture_t *copy = model_.textures[before];
    EXPECT_STREQ(copy->name, c.copy);
    EXPECT_EQ(copy->anim_min, c.min) << c.name;
    EXPECT_EQ(copy->anim_max, c.max) << c.name;
    EXPECT_EQ(copy->anim_total, c.total) << c.name;
    EXPECT_EQ(copy->width, 4u);
    EXPECT_NE(Texture().flags & STUDIOTEX_REMAPPED, 0u);
    EXPECT_EQ(copy->gl_texturenum, Texture().index);
  }
}

// A single texture with a remap name: the one entry in numtextures is its DM_User copy, and once
// the engine frees the model its texture list is null.
TEST_F(GlrenderStudioTextures, TheEnginesStudioModelsGetTheirRemapCopiesInTheirOwnPool) {
  std::snprintf(Texture().name, sizeof(Texture().name), "remap1_010_020_030.bmp");
  ASSERT_TRUE(host::Engine().files.Put("models/remapped.mdl", std::string(bytes_.begin(), bytes_.end())));
  model_t *model = host::Engine().models.Get(host::Engine().models.Add("models/remapped.mdl"));
  // The engine loads the model; the renderer builds its textures in the model's pool.
  auto *header = static_cast<studiohdr_t *>(host::StudioModelData(model));
  ASSERT_NE(header, nullptr);
  Mod_StudioLoadTextures(model, header);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  EXPECT_NE(model->mempool, 0u);
  ASSERT_EQ(model->numtextures, 1);
  EXPECT_STREQ(model->textures[0]->name, "DM_User");
  EXPECT_EQ(model->textures[0]->anim_min, 10);
  host::Engine().models.Free(model);
  EXPECT_EQ(model->textures, nullptr);
}

// The file at the replacement path is not a picture. At level 2 the failed lookup is printed and
// the embedded texture is kept; at level 1 the lookup prints nothing.
TEST_F(GlrenderStudioTextures, ReplacementFilesAreReportedAtLevelTwo) {
  host::Engine().files.Put("materials/models/box/skin.tga", "not a picture");
  host::Engine().cvars.Set("host_allow_materials", "2");
  TakeConsole();
  Mod_StudioLoadTextures(&model_, Header());
  EXPECT_TRUE(ConsoleHas("Looking for models/box tex replacement...^1FAIL (materials/models/box/skin.tga)"));
  EXPECT_STREQ(GL_TextureName(static_cast<unsigned int>(Texture().index)), "#models/box/skin.mdl");

  // Fresh bytes, since the first load wrote its texture number into the record.
  bytes_ = host::studio::Write(*host::studio::Preset("twobone"), "models/box.mdl").model;
  host::Engine().cvars.Set("host_allow_materials", "1");
  TakeConsole();
  Mod_StudioLoadTextures(&model_, Header());
  EXPECT_FALSE(ConsoleHas("tex replacement"));
}

}  // namespace
