/*
 * Prepares the effect tests: the standard world is built and viewed from (0, 0, 64), the engine's
 * effect lists are emptied, and the engine's default-sprite and sprite-frame callbacks are swapped
 * for ones that answer from g_sprites. SetUp appends the beam sprite to the client's model list,
 * and TearDown takes it out again and puts the saved callbacks back, so the two must run as a
 * pair.
 */
#include "tests/glrender/world_efx_fixture.h"

#include "glrender/r_local.h"
#include "host/efx/efx_engine.h"
#include "host/world/world_scene.h"

namespace glrender_test {

FakeSprites g_sprites;

namespace {

model_t *FakeGetDefaultSprite(ref_defaultsprite_t) { return g_sprites.dot_present ? &g_sprites.dot : nullptr; }

// Every call records the frame it asked for, even for a model it does not know. Only the two
// models in g_sprites get a frame, and only while frame_present is set.
mspriteframe_t *FakeGetSpriteFrame(const model_t *model, int frame, float) {
  g_sprites.asked_frame = frame;
  if (model != &g_sprites.dot && model != &g_sprites.beam) return nullptr;
  return g_sprites.frame_present ? &g_sprites.frame : nullptr;
}

}  // namespace

void EfxTest::SetUp() {
  WorldTest::SetUp();
  RunLines({"world file standard.world", "world build", "world view 0 0 64 0 0 0"});
  host::efx::Clear();
  host::efx::Efx().partsize = 2.0f;
  host::efx::Efx().pool_free = 64;
  g_sprites = FakeSprites{};
  for (model_t *sprite : {&g_sprites.dot, &g_sprites.beam}) {
    sprite->type = mod_sprite;
    sprite->cache.data = &g_sprites.data;
    sprite->numframes = 1;
  }
  g_sprites.frame.gl_texturenum = tr.whiteTexture;
  ref_client_t &client = host::world::Scene().client;
  // The beam sprite takes the first free model slot, and TearDown shrinks nummodels back to this
  // index.
  beam_sprite_ = client.nummodels;
  client.models[beam_sprite_] = &g_sprites.beam;
  client.nummodels = beam_sprite_ + 1;
  saved_default_sprite_ = gEngfuncs.GetDefaultSprite;
  saved_sprite_frame_ = gEngfuncs.R_GetSpriteFrame;
  gEngfuncs.GetDefaultSprite = FakeGetDefaultSprite;
  gEngfuncs.R_GetSpriteFrame = FakeGetSpriteFrame;
  SceneFrame();  // the view of the scene is set up in RI
}

void EfxTest::TearDown() {
  gEngfuncs.GetDefaultSprite = saved_default_sprite_;
  gEngfuncs.R_GetSpriteFrame = saved_sprite_frame_;
  ref_client_t &client = host::world::Scene().client;
  client.models[beam_sprite_] = nullptr;
  client.nummodels = beam_sprite_;
  host::efx::Clear();
  WorldTest::TearDown();
}

double EfxTest::Now() { return host::world::Scene().client.time; }

}  // namespace glrender_test
