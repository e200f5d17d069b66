// What the renderer builds and releases when the engine loads and frees a model: brush,
// alias and studio models give their textures back; the client's hook hears of both
// steps; a model of no kind is the engine's mistake.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/alias.h"
#include "engine/bsp_world.h"
#include "engine/studio.h"
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "glrender/r_model_data.h"
#include "glrender/r_studio.h"
#include "host/core/engine.h"
#include "host/ref/renderer.h"
#include "host/studio/studio_generator.h"
#include "host/world/world_scene.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::GLRendererTest;

std::vector<std::string> g_hookCalls;

void RecordUserData(model_t *mod, qboolean create, const byte *) {
  g_hookCalls.push_back(std::string(create ? "create " : "release ") + mod->name);
}

class GlrenderModelData : public GLRendererTest {
 protected:
  void SetUp() override {
    GLRendererTest::SetUp();
    g_hookCalls.clear();
    savedDrawFuncs_ = gEngfuncs.drawFuncs;
  }
  void TearDown() override {
    gEngfuncs.drawFuncs = savedDrawFuncs_;
    host::world::Scene().host.features = 0;
    GLRendererTest::TearDown();
  }
  // A 2 x 2 opaque texture of its own name.
  static int MakeTexture(const std::string &name) {
    byte pixels[2 * 2 * 4];
    std::memset(pixels, 200, sizeof(pixels));
    rgbdata_t pic{};
    pic.width = pic.height = 2;
    pic.depth = 1;
    pic.type = PF_RGBA_32;
    pic.numMips = 1;
    pic.buffer = pixels;
    pic.size = sizeof(pixels);
    return GL_LoadTextureFromBuffer(name.c_str(), &pic, TF_NOMIPMAP, false);
  }
  static bool Alive(int number) { return number != 0 && R_GetTexture(number)->texnum != 0; }

  render_interface_t *savedDrawFuncs_ = nullptr;
};

TEST_F(GlrenderModelData, BrushReleaseKeepsLiquidLayersUnlessTheHostSaysOtherwise) {
  struct Case {
    const char *name;
    int features;
    bool layersFreed;
  } cases[] = {
      {"stone", 0, true},   {"water1", 0, false},  {"LASERBEAM", 0, false}, {"water1", 0x2, true},
      {"laser", 0x2, true}, {"*lava", 0x2, false}, {"!slime", 0x2, false},  {"*default", 0, true},
  };
  for (const Case &c : cases) {
    host::world::Scene().host.features = c.features;
    texture_t texture{};
    std::strncpy(texture.name, c.name, sizeof(texture.name) - 1);
    texture.gl_texturenum = MakeTexture(std::string(c.name) + "#base");
    texture.fb_texturenum = static_cast<uint16_t>(MakeTexture(std::string(c.name) + "#luma"));
    texture.dt_texturenum = static_cast<uint16_t>(MakeTexture(std::string(c.name) + "#detail"));
    texture_t *list[] = {nullptr, &texture};
    model_t mod{};
    mod.type = mod_brush;
    mod.numtextures = 2;
    mod.textures = list;
    EXPECT_TRUE(Ref().Mod_ProcessRenderData(&mod, false, nullptr, 0)) << c.name;
    EXPECT_FALSE(Alive(texture.gl_texturenum)) << c.name;
    EXPECT_EQ(Alive(texture.fb_texturenum), !c.layersFreed) << c.name << " " << c.features;
    EXPECT_EQ(Alive(texture.dt_texturenum), !c.layersFreed) << c.name << " " << c.features;
    GL_FreeTexture(texture.fb_texturenum);
    GL_FreeTexture(texture.dt_texturenum);
  }
}

TEST_F(GlrenderModelData, BrushReleaseKeepsTheDefaultTexture) {
  texture_t texture{};
  std::strcpy(texture.name, "stone");
  texture.gl_texturenum = tr.defaultTexture;
  texture_t *list[] = {&texture};
  model_t mod{};
  mod.type = mod_brush;
  mod.numtextures = 1;
  mod.textures = list;
  Ref().Mod_ProcessRenderData(&mod, false, nullptr, 0);
  EXPECT_TRUE(Alive(tr.defaultTexture));
}

TEST_F(GlrenderModelData, AliasReleaseStopsAtTheFirstEmptySkin) {
  std::vector<byte> storage(sizeof(aliashdr_t));
  auto *header = reinterpret_cast<aliashdr_t *>(storage.data());
  const int skin0 = MakeTexture("alias#skin0"), luma0 = MakeTexture("alias#luma0");
  const int after = MakeTexture("alias#after");  // behind an empty skin: never reached
  for (int slot = 0; slot < ALIAS_SKIN_SLOTS; ++slot) {
    header->gl_texturenum[0][slot] = static_cast<uint16_t>(skin0);  // freed twice harmlessly
    header->fb_texturenum[0][slot] = static_cast<uint16_t>(luma0);
    header->gl_texturenum[2][slot] = static_cast<uint16_t>(after);
  }
  model_t mod{};
  mod.type = mod_alias;
  mod.cache.data = header;
  EXPECT_TRUE(Ref().Mod_ProcessRenderData(&mod, false, nullptr, 0));
  EXPECT_FALSE(Alive(skin0));
  EXPECT_FALSE(Alive(luma0));
  EXPECT_TRUE(Alive(after));
  EXPECT_FALSE(glrender_test::ConsoleHas("unnamed texture")) << "a texture freed twice is quiet";

  // A header whose first slot is empty frees nothing.
  std::memset(storage.data(), 0, storage.size());
  header->gl_texturenum[1][0] = static_cast<uint16_t>(after);
  Ref().Mod_ProcessRenderData(&mod, false, nullptr, 0);
  EXPECT_TRUE(Alive(after));
  GL_FreeTexture(after);
}

TEST_F(GlrenderModelData, StudioReleaseFreesItsTexturesAndForgetsTheVerdict) {
  struct {
    studiohdr_t header;
    mstudiotexture_t textures[2];
  } file{};
  file.header.length = sizeof(file);
  file.header.numtextures = 2;
  file.header.textureindex = offsetof(decltype(file), textures);
  file.textures[0].index = MakeTexture("studio#0");
  file.textures[1].index = tr.defaultTexture;
  model_t mod{};
  std::strcpy(mod.name, "models/broken.mdl");
  mod.type = mod_studio;
  mod.cache.data = &file.header;
  // The header is refused once and the verdict kept; after the release a model at the
  // same place is judged again, with its own error.
  EXPECT_FALSE(R_StudioHeaderIsSound(mod.name, &file.header));
  EXPECT_FALSE(R_StudioHeaderIsSound(mod.name, &file.header));
  glrender_test::TakeConsole();
  EXPECT_TRUE(Ref().Mod_ProcessRenderData(&mod, false, nullptr, 0));
  EXPECT_FALSE(Alive(file.textures[0].index));
  EXPECT_TRUE(Alive(tr.defaultTexture));
  EXPECT_FALSE(R_StudioHeaderIsSound(mod.name, &file.header));
  EXPECT_TRUE(glrender_test::ConsoleHas("studio model models/broken.mdl refused"));
}

// A model the engine frees while no renderer is bound is never released here, and the
// file it loads next in that record may lie at the same address with the same header;
// the engine reports that load when a renderer is bound again, and the new file is
// judged on its own, broken body.
TEST_F(GlrenderModelData, AStudioFileLoadedWhileUnboundIsJudgedAfresh) {
  std::vector<uint8_t> first = host::studio::Write(*host::studio::Preset("twobone"), "models/swapped.mdl").model;
  std::vector<uint8_t> storage = first;
  host::Models &models = host::Engine().models;
  model_t *model = models.Get(models.Add("models/swapped.mdl"));
  ASSERT_NE(model, nullptr);
  model->type = mod_studio;
  model->cache.data = storage.data();
  models.Loaded(model, first);
  const auto *header = reinterpret_cast<const studiohdr_t *>(storage.data());
  EXPECT_TRUE(R_StudioHeaderIsSound(model->name, header));

  Ref().R_Shutdown();
  host::UnbindRenderer();
  bound_ = false;
  models.Free(model);
  std::vector<uint8_t> second = first;
  host::studio::StudioFile(second).Bone(1).parent = 1;
  storage = second;  // the same size: the same place
  ASSERT_EQ(reinterpret_cast<const studiohdr_t *>(storage.data()), header);
  model->cache.data = storage.data();
  models.Loaded(model, second);

  ASSERT_TRUE(Bind());
  glrender_test::TakeConsole();
  EXPECT_FALSE(R_StudioHeaderIsSound(model->name, header));
  EXPECT_TRUE(glrender_test::ConsoleHas("studio model models/swapped.mdl refused: bone 1 has parent 1"));
}

TEST_F(GlrenderModelData, TheClientHookRunsAfterCreationAndBeforeRelease) {
  render_interface_t hooks{};
  hooks.Mod_ProcessUserData = RecordUserData;
  gEngfuncs.drawFuncs = &hooks;
  model_t sprite{};
  std::strcpy(sprite.name, "sprites/glow.spr");
  sprite.type = mod_sprite;
  EXPECT_TRUE(Ref().Mod_ProcessRenderData(&sprite, true, nullptr, 0));
  EXPECT_TRUE(Ref().Mod_ProcessRenderData(&sprite, false, nullptr, 0));
  model_t alias{};
  std::strcpy(alias.name, "models/headless.mdl");
  alias.type = mod_alias;
  EXPECT_FALSE(Ref().Mod_ProcessRenderData(&alias, true, nullptr, 0)) << "no header: nothing built";
  model_t bad{};
  std::strcpy(bad.name, "bad");
  bad.type = mod_bad;
  EXPECT_FALSE(Ref().Mod_ProcessRenderData(&bad, true, nullptr, 0));
  EXPECT_EQ(host::Engine().errors.Messages().back(), "Mod_ProcessRenderData: unsupported type -1");
  EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"create sprites/glow.spr", "release sprites/glow.spr",
                                                   "create models/headless.mdl"}));
  model_t odd{};
  const int seven = 7;  // a kind the engine does not have
  std::memcpy(&odd.type, &seven, sizeof(seven));
  EXPECT_TRUE(Ref().Mod_ProcessRenderData(&odd, false, nullptr, 0));
  EXPECT_TRUE(glrender_test::ConsoleHas("^1Error: ^7Mod_UnloadTextures: unsupported type 7"));
}

}  // namespace
