// Brush entities rendered in a flat colour: texturing is off, so the entity's colour shows
// as it is, whatever texture its faces wear, blended over the room behind by its amount.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/core/engine.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

class GlrenderWorldBrushColour : public WorldTest {
 protected:
  void TearDown() override {
    host::Engine().cvars.Set("r_ripple", "0");
    WorldTest::TearDown();
  }
  static const texture_t *Murk() {
    for (int i = 0; i < tr.worldmodel->numtextures; ++i) {
      if (std::string(tr.worldmodel->textures[i]->name) == "murk") return tr.worldmodel->textures[i];
    }
    return nullptr;
  }
  std::array<uint8_t, 4> Centre() {
    const host::gl::Picture &p = SceneFrame();
    return p.At(p.width / 2, p.height / 2);
  }
};

// What a colour of (255 0 0) at this amount over the background reads.
int Blend(int colour, int background, int amount) { return (colour * amount + background * (255 - amount)) / 255; }

TEST_F(GlrenderWorldBrushColour, ARedEntityReadsRedOverItsDarkTexture) {
  const struct {
    const char *what;
    const char *entity;  // the entity number and model
    const char *view;    // a view with the entity's face in the middle
    const char *ripple;  // ripples bind a texture of their own
  } cases[] = {
      // The door (texture 60 60 200) in the doorway, room B behind it.
      {"the door", "1 *1", "world view 0 0 64 0 90 0", "0"},
      // A dark water volume, seen from above: its top face goes through the water drawing.
      {"a water volume", "2 *2", "world view 150 150 200 90 0 0", "0"},
      {"a water volume with ripples", "2 *2", "world view 150 150 200 90 0 0", "1"},
  };
  RunLines({"world file standard.world", "world texture murk 64 64 10 20 30 flags 0x30",
            "world box 100 100 0 200 200 64 murk entity 2", "world build"});
  for (const auto &c : cases) {
    for (const char *vbo : {"0", "1"}) {
      RunLines({c.view, std::string("cvar gl_vbo ") + vbo, std::string("cvar r_ripple ") + c.ripple,
                std::string("world entity ") + c.entity + " curstate.effects 0x80"});  // placed, not drawn
      const std::array<uint8_t, 4> background = Centre();
      for (const int amount : {255, 128}) {
        const std::string what = std::string(c.what) + ", amount " + std::to_string(amount) + ", gl_vbo " + vbo;
        RunLines({std::string("world entity ") + c.entity +
                  " curstate.effects 0 curstate.rendermode 1 curstate.rendercolor [255 0 0] curstate.renderamt " +
                  std::to_string(amount)});
        host::Engine().clock.Advance(1.0);  // time for a ripple step
        const std::array<uint8_t, 4> p = Centre();
        if (c.ripple[0] == '1') {
          EXPECT_NE(Murk()->fb_texturenum, 0) << what << ": no ripple texture";
        }
        EXPECT_NEAR(p[0], Blend(255, background[0], amount), 3) << what;
        EXPECT_NEAR(p[1], Blend(0, background[1], amount), 3) << what;
        EXPECT_NEAR(p[2], Blend(0, background[2], amount), 3) << what;
      }
    }
  }
}

}  // namespace
