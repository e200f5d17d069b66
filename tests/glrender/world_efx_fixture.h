// The standard world seen from (0, 0, 64) looking along +x, with the engine's effect
// lists emptied, a sprite model in the client's model list and the engine's dot sprite;
// the sprite's frames are the white texture unless a test takes them away.
#pragma once

#include "engine/efx_records.h"
#include "engine/model.h"
#include "tests/glrender/world_fixture.h"

namespace glrender_test {

struct FakeSprites {
  bool dot_present = true;
  model_t dot{};
  model_t beam{};
  mspriteframe_t frame{};
  int data = 0;
  int asked_frame = -1;  // the frame the last R_GetSpriteFrame asked for
  bool frame_present = true;
};
extern FakeSprites g_sprites;

class EfxTest : public WorldTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static double Now();
  // The client model index of the beam sprite.
  int beam_sprite_ = 0;

 private:
  decltype(ref_api_t::GetDefaultSprite) saved_default_sprite_ = nullptr;
  decltype(ref_api_t::R_GetSpriteFrame) saved_sprite_frame_ = nullptr;
};

}  // namespace glrender_test
