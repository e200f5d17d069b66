// Cube-map and sky-box shots of the test room, and "timerefresh" turning the view.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "glrender/r_entries.h"
#include "host/core/engine.h"
#include "host/gl/gl_images.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::ConsoleHas;
using glrender_test::kSkyBox;
using glrender_test::TakeConsole;
using glrender_test::WorldTest;

// Side of each shot face in pixels. One RGB face is 64 × 64 × 3 = 12288 bytes.
constexpr int kSide = 64;
constexpr size_t kSideBytes = kSide * kSide * 3;

class GlrenderWorldShots : public WorldTest {
 protected:
  // Each test starts with no saved images and an active connection, which timerefresh needs before
  // it does anything.
  void SetUp() override {
    WorldTest::SetUp();
    host::gl::ClearSavedImages();
    host::gl::SetConnectionState(ca_active);
  }
  void TearDown() override {
    host::gl::SetConnectionState(ca_disconnected);
    WorldTest::TearDown();
  }
  // Pixels of the two pictures that differ by more than rounding.
  static int DifferentPixels(const host::gl::Picture &a, const host::gl::Picture &b) {
    int count = 0;
    // Steps four bytes a pixel up to the shorter buffer and compares only RGB; a pixel counts once
    // however many of its channels differ.
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
      for (int c = 0; c < 3; ++c)
        if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > 2) {
          ++count;
          break;
        }
    return count;
  }
};

// 48 is not a power of two and 512 is larger than the window. Both requests fail before any image
// is allocated or saved.
TEST_F(GlrenderWorldShots, AShotSizeThatIsNoPowerOfTwoIsRefusedWithoutAllocating) {
  BuildStandardWorld();
  SceneFrame();
  const size_t live = host::gl::LiveImages();
  const float origin[3] = {0, 0, 64};
  EXPECT_FALSE(Ref().VID_CubemapShot("maps/env", 48, origin, false));
  EXPECT_FALSE(Ref().VID_CubemapShot("maps/env", 512, origin, false)) << "larger than the window";
  EXPECT_EQ(host::gl::LiveImages(), live);
  EXPECT_TRUE(host::gl::SavedImages().empty());
}

// Both kinds save a single record of six 64 × 64 RGB faces, 6 × 12288 = 73728 bytes, flagged as a
// cubemap or a sky box. The live image count ends as it began.
TEST_F(GlrenderWorldShots, OneRecordOfSixSidesIsSavedAndFreed) {
  BuildStandardWorld();
  SceneFrame();
  const size_t live = host::gl::LiveImages();
  struct Case {
    bool skyshot;
    unsigned int flags;
  } cases[] = {{false, IMAGE_CUBEMAP | IMAGE_HAS_COLOR}, {true, IMAGE_SKYBOX | IMAGE_HAS_COLOR}};
  for (const Case &c : cases) {
    host::gl::ClearSavedImages();
    ASSERT_TRUE(Ref().VID_CubemapShot("maps/env", kSide, nullptr, c.skyshot));
    ASSERT_EQ(host::gl::SavedImages().size(), 1u);
    const host::gl::SavedImage &saved = host::gl::SavedImages()[0];
    EXPECT_EQ(saved.width, kSide);
    EXPECT_EQ(saved.height, kSide);
    EXPECT_EQ(saved.type, PF_RGB_24);
    EXPECT_EQ(saved.flags, c.flags);
    EXPECT_EQ(saved.pixels.size(), kSideBytes * 6);
    EXPECT_EQ(host::gl::LiveImages(), live) << "both records are freed";
  }
}

TEST_F(GlrenderWorldShots, TheSavedNameEndsInTga) {
  BuildStandardWorld();
  SceneFrame();
  // An existing extension is replaced by .tga, and a dot inside a directory name is not taken as
  // one.
  const std::pair<const char *, const char *> names[] = {
      {"maps/env", "maps/env.tga"},
      {"maps/env.bmp", "maps/env.tga"},
      {"a.b.c", "a.b"},
      {"shots.old/env", "shots.old/env.tga"},
  };
  for (const auto &[base, saved] : names) {
    host::gl::ClearSavedImages();
    ASSERT_TRUE(Ref().VID_CubemapShot(base, kSide, nullptr, false)) << base;
    ASSERT_EQ(host::gl::SavedImages().size(), 1u);
    EXPECT_EQ(host::gl::SavedImages()[0].name, saved) << base;
  }
}

TEST_F(GlrenderWorldShots, ASkyShotSeesTheSkyBoxTopOnItsThirdSide) {
  RunLines({"world file standard.world", kSkyBox, "world build", "world view 0 0 64 0 0 0"});
  SceneFrame();
  const float origin[3] = {0, 0, 128};
  ASSERT_TRUE(Ref().VID_CubemapShot("env/sky", kSide, origin, true));
  ASSERT_EQ(host::gl::SavedImages().size(), 1u);
  const std::vector<uint8_t> &pixels = host::gl::SavedImages()[0].pixels;
  // Centre pixel of the third face: skip two faces (24576 bytes), then row 32, column 32 at 3
  // bytes a pixel, (32 × 64 + 32) × 3 = 6240, giving byte 30816.
  const size_t centre = kSideBytes * 2 + (kSide / 2 * kSide + kSide / 2) * 3;
  ASSERT_GT(pixels.size(), centre + 2);
  // The sky box top's colour, to within rounding.
  EXPECT_NEAR(pixels[centre], 20, 2);
  EXPECT_NEAR(pixels[centre + 1], 180, 2);
  EXPECT_NEAR(pixels[centre + 2], 90, 2);
}

// With the connection only connected, timerefresh prints nothing and swaps no buffers.
TEST_F(GlrenderWorldShots, TimerefreshNeedsAnActiveConnection) {
  BuildStandardWorld();
  SceneFrame();
  host::gl::SetConnectionState(ca_connected);
  TakeConsole();
  const size_t swaps = host::gl::SwapCount();
  host::Engine().commands.Execute("timerefresh");
  EXPECT_TRUE(TakeConsole().empty());
  EXPECT_EQ(host::gl::SwapCount(), swaps);
}

TEST_F(GlrenderWorldShots, TimerefreshTurnsOnceRoundAndPrintsTheRate) {
  RunLines({"world file standard.world", "world build", "world view 0 0 64 0 0 0"});
  const host::gl::Picture atZero = SceneFrame();
  // 357.1875 is the last of 128 steps of 360 / 128 = 2.8125 degrees. The picture there must differ
  // from yaw 0 for the final-frame check to mean anything.
  RunLines({"world view 0 0 64 0 357.1875 0"});
  const host::gl::Picture atLast = SceneFrame();
  ASSERT_GT(DifferentPixels(atZero, atLast), 0) << "the two yaws must show different pictures";

  RunLines({"world view 0 0 64 0 0 0"});
  SceneFrame();
  struct Case {
    const char *line;
    size_t swaps;
  } cases[] = {{"timerefresh", 1}, {"timerefresh swap", 128}};
  for (const Case &c : cases) {
    TakeConsole();
    const size_t swaps = host::gl::SwapCount();
    host::Engine().commands.Execute(c.line);
    EXPECT_EQ(host::gl::SwapCount() - swaps, c.swaps) << c.line;
    EXPECT_TRUE(ConsoleHas(" seconds (")) << c.line;
    EXPECT_TRUE(ConsoleHas(" fps)")) << c.line;
    EXPECT_FLOAT_EQ(gpGlobals->viewangles[1], 357.1875f) << c.line;
  }
  EXPECT_EQ(DifferentPixels(host::gl::LastFrame(), atLast), 0) << "the last frame is drawn at the last yaw";
}

}  // namespace
