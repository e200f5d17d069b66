// Frame statistics and screenshots: the r_speeds text by level and its copy to the
// engine, and a screenshot that reads back the drawn frame and gives the direct-path
// permission back on every way out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "glrender/gl_stats.h"
#include "glrender/r_entries.h"
#include "host/core/engine.h"
#include "host/gl/gl_images.h"
#include "host/gl/gl_video.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::GLRendererTest;
using host::Engine;

// What the renderer asked of the engine's image processing and file system.
struct ProcessRequest {
  // Width, height and flags exactly as the renderer passed them to Image_Process, kept so a test
  // can check the size and processing it chose.
  int width, height;
  unsigned int flags;
};
// One entry per Image_Process call since the last Spy, in call order.
std::vector<ProcessRequest> g_requests;
// Every argument given to AllowDirectPaths since the last Spy, in order; tests compare the whole
// sequence, so a missing or extra call fails as surely as a wrong value.
std::vector<bool> g_directPaths;
// Spy points gEngfuncs.fsapi at this table, so it has to outlive Spy itself.
fs_api_t g_fs{};

// Records the request, then forwards it to the host's processing, so the saved image still comes
// out at the processed size.
qboolean SpyImageProcess(rgbdata_t **pix, int width, int height, unsigned int flags, float bumpscale) {
  g_requests.push_back({width, height, flags});
  return host::gl::Image_Process(pix, width, height, flags, bumpscale);
}
// Only records the call; it is not forwarded to the engine's file system.
void SpyAllowDirectPaths(qboolean enable) { g_directPaths.push_back(enable != 0); }

class GlrenderStats : public GLRendererTest {
 protected:
  // Each test binds itself, some with their own window size.
  bool BindOnSetUp() const override { return false; }
  void TearDown() override {
    // Puts the level back to 0, so a level set by one test does not reach the next.
    Engine().cvars.Set("r_speeds", "0");
    GLRendererTest::TearDown();
  }
  // Routes the two services through the spies above, in the renderer's own copy of the
  // engine table.
  void Spy() {
    g_requests.clear();
    g_directPaths.clear();
    // The whole table is copied first, so every other file-system service keeps working and only
    // AllowDirectPaths is swapped.
    g_fs = *gEngfuncs.fsapi;
    g_fs.AllowDirectPaths = SpyAllowDirectPaths;
    gEngfuncs.fsapi = &g_fs;
    // Tests call Spy after Bind, because it patches the table that binding has filled.
    gEngfuncs.Image_Process = SpyImageProcess;
  }
};

TEST_F(GlrenderStats, SpeedsTextByLevel) {
  ASSERT_TRUE(Bind());
  struct Case {
    const char *r_speeds;
    const char *text;
  };
  const Case cases[] = {
      {"1", "  3 wpoly,   4 apoly\n  5 epoly,   6 spoly"},
      {"2.5", "Renderer: ^1Engine^7\n\nvisible leafs:\n  7 leafs\ncurrent leaf   0\n"},
      {"3", "  8 alias models drawn\n  9 studio models drawn\n 10 sprites drawn"},
      {"5", " 11 tempents\n 12 viewbeams\n 13 particles"},
      {"6", ""},
  };
  // With the world pass set, the end of the frame formats the text and clears the counters; the
  // last block below shows the counters are kept without it.
  RI.rvp.flags = VIEWPASS_DRAW_WORLD;
  for (const Case &c : cases) {
    Engine().cvars.Set("r_speeds", c.r_speeds);
    // Each case starts from zeroed counters, so nothing left over from the previous case shows in
    // its text.
    r_stats = ref_speeds_t{};
    r_stats.c_world_polys = 3;
    r_stats.c_alias_polys = 4;
    r_stats.c_studio_polys = 5;
    r_stats.c_sprite_polys = 6;
    r_stats.c_world_leafs = 7;
    r_stats.c_alias_models_drawn = 8;
    r_stats.c_studio_models_drawn = 9;
    r_stats.c_sprite_models_drawn = 10;
    r_stats.c_active_tents_count = 11;
    r_stats.c_view_beams_count = 12;
    r_stats.c_particle_count = 13;
    Ref().GL_BackendStartFrame();
    Ref().GL_BackendEndFrame();
    // Only the first strlen(text) characters are compared; for level "6" that length is 0 and the
    // compare proves nothing, so the next check asks for an empty message outright.
    EXPECT_EQ(0, std::strncmp(c.text, r_speeds_msg, std::strlen(c.text)))
        << "r_speeds " << c.r_speeds << ": " << r_speeds_msg;
    if (c.text[0] == '\0') {
      EXPECT_STREQ("", r_speeds_msg);
    }
    // The first counter is back to 0 after the end of frame, at every level.
    EXPECT_EQ(0u, r_stats.c_world_polys) << "the counters start again";
  }

  // Without a world view the counters keep counting.
  RI.rvp.flags = 0;
  // A value set now must survive an end of frame that has no world pass.
  r_stats.c_world_polys = 3;
  Ref().GL_BackendEndFrame();
  EXPECT_EQ(3u, r_stats.c_world_polys);
}

TEST_F(GlrenderStats, SpeedsMessageIsCutToTheBuffer) {
  ASSERT_TRUE(Bind());
  Engine().cvars.Set("r_speeds", "1");
  RI.rvp.flags = VIEWPASS_DRAW_WORLD;
  r_stats = ref_speeds_t{};
  r_stats.c_world_polys = 123;
  Ref().GL_BackendStartFrame();
  Ref().GL_BackendEndFrame();

  // Level 1 begins with "123 wpoly"; with 10 bytes the copy keeps those 9 characters and the
  // terminator.
  char out[10];
  // Filled with 'x', so a missing terminator would show as trailing x's in the compare below.
  std::memset(out, 'x', sizeof(out));
  ASSERT_TRUE(Ref().R_SpeedsMessage(out, sizeof(out)));
  EXPECT_STREQ("123 wpoly", out);
  // A null buffer, a zero size and r_speeds 0 each answer false.
  EXPECT_FALSE(Ref().R_SpeedsMessage(nullptr, 10));
  EXPECT_FALSE(Ref().R_SpeedsMessage(out, 0));
  Engine().cvars.Set("r_speeds", "0");
  EXPECT_FALSE(Ref().R_SpeedsMessage(out, sizeof(out)));
}

TEST_F(GlrenderStats, AScreenshotOfTheFrameIsResizedAndSaved) {
  ASSERT_TRUE(Bind(1280, 720));
  Frame([&] {
    Ref().R_ClearScreen();
    Ref().FillRGBA(kRenderTransTexture, 0, 0, 1280, 720, 0, 255, 0, 255);
  });
  Spy();
  host::gl::ClearSavedImages();
  const size_t live = host::gl::LiveImages();
  // Shot type 1 asks for a resized copy: 720 rows become 480, and the width keeps its proportion,
  // 1280 × 480 / 720 = 853.33, stored as 853.
  ASSERT_TRUE(Ref().VID_ScreenShot("shots/one.tga", 1));

  ASSERT_EQ(1u, g_requests.size());
  EXPECT_EQ(853, g_requests[0].width);
  EXPECT_EQ(480, g_requests[0].height);
  // GL reads rows from the bottom up, hence the flip; the resample makes the 853 × 480 size.
  EXPECT_EQ(static_cast<unsigned int>(IMAGE_FLIP_Y | IMAGE_RESAMPLE), g_requests[0].flags);
  ASSERT_EQ(1u, host::gl::SavedImages().size());
  const host::gl::SavedImage &saved = host::gl::SavedImages()[0];
  EXPECT_EQ("shots/one.tga", saved.name);
  EXPECT_EQ(853, saved.width);
  EXPECT_EQ(480, saved.height);
  ASSERT_GE(saved.pixels.size(), 4u);
  // The quad was filled with (0, 255, 0, 255), so the first saved pixel must start 0, 255.
  EXPECT_EQ(0, saved.pixels[0]);
  EXPECT_EQ(255, saved.pixels[1]) << "the drawn pixels are saved";
  // A relative name never turns direct paths on, yet the permission is still taken back once.
  EXPECT_EQ(std::vector<bool>({false}), g_directPaths);
  EXPECT_EQ(live, host::gl::LiveImages()) << "the shot is freed";
}

TEST_F(GlrenderStats, AScreenshotWithRenderTargetsSavesTheFinishedFrame) {
  ASSERT_TRUE(Bind());
  if (!GL_Support(GL_FRAMEBUFFER_OBJECT_EXT)) GTEST_SKIP() << "no framebuffer objects on this context";
  // At half scale the scene is drawn into a smaller target, so a correct shot has to read the
  // finished frame, not that target.
  Engine().cvars.Set("r_scene_scale", "0.5");
  Frame([&] {
    Ref().R_ClearScreen();
    Ref().FillRGBA(kRenderTransTexture, 0, 0, 64, 48, 0, 0, 255, 255);
  });
  host::gl::ClearSavedImages();
  // The answer is kept while the scale is put back to 1, so the assertions below cannot return
  // before the cvar has been restored.
  const bool saved = Ref().VID_ScreenShot("shots/scaled.tga", 0);
  Frame([] {});
  Engine().cvars.Set("r_scene_scale", "1");
  Frame([] {});
  ASSERT_TRUE(saved);
  ASSERT_EQ(1u, host::gl::SavedImages().size());
  const std::vector<uint8_t> &pixels = host::gl::SavedImages()[0].pixels;
  ASSERT_GE(pixels.size(), 4u);
  EXPECT_EQ(std::vector<uint8_t>({0, 0, 255, 255}), std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4));
}

TEST_F(GlrenderStats, DirectPathsAreTakenBackOnEveryWayOut) {
  ASSERT_TRUE(Bind());
  Spy();
  // Shot type 4 with an absolute name turns direct paths on for the save and off again, and asks
  // only for the flip, with no resample.
  ASSERT_TRUE(Ref().VID_ScreenShot("/tmp/direct.tga", 4));
  EXPECT_EQ(std::vector<bool>({true, false}), g_directPaths);
  EXPECT_EQ(static_cast<unsigned int>(IMAGE_FLIP_Y), g_requests.back().flags);

  g_directPaths.clear();
  // A null name is refused, and the last call still leaves direct paths off.
  EXPECT_FALSE(Ref().VID_ScreenShot(nullptr, 4));
  ASSERT_FALSE(g_directPaths.empty());
  EXPECT_FALSE(g_directPaths.back()) << "a refused shot leaves direct paths off";
}

TEST_F(GlrenderStats, DirectPathsAreTakenBackBetweenSavingAndFreeing) {
  ASSERT_TRUE(Bind());
  struct Case {
    int shot_type;
    std::vector<std::string> calls;
  };
  // For type 4 the permission is taken back after saving and before freeing; type 0 never turns it
  // on but still turns it off at that same point.
  const Case cases[] = {
      {4, {"AllowDirectPaths", "FS_SaveImage", "AllowDirectPaths", "FS_FreeImage"}},
      {0, {"FS_SaveImage", "AllowDirectPaths", "FS_FreeImage"}},
  };
  for (const Case &c : cases) {
    Engine().calls.Clear();
    ASSERT_TRUE(Ref().VID_ScreenShot("/tmp/direct.tga", c.shot_type));
    std::vector<std::string> calls;
    // Only these three names are kept from the engine's call log, so other calls in between do not
    // change the order compared.
    for (const std::string &name : Engine().calls.Calls()) {
      if (name == "AllowDirectPaths" || name == "FS_SaveImage" || name == "FS_FreeImage") calls.push_back(name);
    }
    EXPECT_EQ(c.calls, calls) << "shot type " << c.shot_type;
  }
}

}  // namespace
