// The stand-in engine's image services that the renderer leans on: loading from fixtures
// and TGA bytes, processing, copying and freeing, and the format table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/gl/gl_images.h"

namespace {

using namespace host::gl;

// A TGA file of the given kind (2 colour, 3 grey), written bottom-up as most are.
std::vector<uint8_t> Tga(int kind, int bits, int width, int height, const std::vector<uint8_t> &bottom_up) {
  // Byte 2 holds the image kind, bytes 12, 14 and 16 the width, the height and the bits per pixel,
  // one byte each, so the tests keep sizes under 256; the zero descriptor at byte 17 puts the
  // origin at the bottom left.
  std::vector<uint8_t> file(18, 0);
  file[2] = static_cast<uint8_t>(kind);
  file[12] = static_cast<uint8_t>(width);
  file[14] = static_cast<uint8_t>(height);
  file[16] = static_cast<uint8_t>(bits);
  // The pixels follow the header at once because the ID length at byte 0 is zero and there is no
  // colour map.
  file.insert(file.end(), bottom_up.begin(), bottom_up.end());
  return file;
}

TEST(GlrenderHostImages, TgaBytesBecomeTopDownRgba) {
  // 1 x 2, BGR: bottom row blue, top row red.
  const std::vector<uint8_t> file = Tga(2, 24, 1, 2, {255, 0, 0, 0, 0, 255});
  // The rows come in bottom-up as blue {255, 0, 0} then red {0, 0, 255}; converting BGR to RGBA
  // and flipping gives red {255, 0, 0, 255} first, then blue {0, 0, 255, 255}.
  rgbdata_t *pic = FS_LoadImage("x.tga", file.data(), file.size());
  ASSERT_NE(nullptr, pic);
  EXPECT_EQ(PF_RGBA_32, pic->type);
  const uint8_t expected[] = {255, 0, 0, 255, 0, 0, 255, 255};
  ASSERT_EQ(sizeof(expected), pic->size);
  EXPECT_EQ(0, std::memcmp(expected, pic->buffer, sizeof(expected)));
  // A 24-bit source has no alpha channel, so only the colour flag is expected.
  EXPECT_EQ(static_cast<unsigned>(IMAGE_HAS_COLOR), pic->flags);
  FS_FreeImage(pic);
  EXPECT_EQ(0u, LiveImages());
}

TEST(GlrenderHostImages, BrokenFilesAreNoImages) {
  const std::vector<uint8_t> whole = Tga(2, 32, 2, 2, std::vector<uint8_t>(16, 7));
  // The file is 18 + 16 = 34 bytes: cut at 0 it is empty, at 10 inside the header, at 18 a header
  // with no pixels, at 33 one pixel byte short.
  for (size_t cut : {size_t{0}, size_t{10}, size_t{18}, whole.size() - 1}) {
    EXPECT_EQ(nullptr, FS_LoadImage("cut.tga", whole.data(), cut)) << "cut at " << cut;
  }
  std::vector<uint8_t> compressed = whole;
  compressed[2] = 10;  // run-length kind
  EXPECT_EQ(nullptr, FS_LoadImage("rle.tga", compressed.data(), compressed.size()));
  // No data and no fixture of that name give no image.
  EXPECT_EQ(nullptr, FS_LoadImage("nothing-here.tga", nullptr, 0));
  EXPECT_EQ(0u, LiveImages());
}

TEST(GlrenderHostImages, ProcessingConvertsFlipsAndResamples) {
  // The fixture is registered as "Pic" and looked up as "pic" with no data, which sends the loader
  // to the fixtures.
  AddImageFixture("Pic", PF_BGR_24, 2, 1, {1, 2, 3, 4, 5, 6}, IMAGE_HAS_COLOR);
  rgbdata_t *pic = FS_LoadImage("pic", nullptr, 0);
  ASSERT_NE(nullptr, pic) << "fixture names ignore case";

  // Each BGR pixel becomes RGBA with opaque alpha: {1, 2, 3} turns into {3, 2, 1, 255}.
  ASSERT_TRUE(Image_Process(&pic, 0, 0, IMAGE_FORCE_RGBA, 0.0f));
  const uint8_t rgba[] = {3, 2, 1, 255, 6, 5, 4, 255};
  ASSERT_EQ(sizeof(rgba), pic->size);
  EXPECT_EQ(0, std::memcmp(rgba, pic->buffer, sizeof(rgba)));

  ASSERT_TRUE(Image_Process(&pic, 0, 0, IMAGE_FLIP_X, 0.0f));
  const uint8_t flipped[] = {6, 5, 4, 255, 3, 2, 1, 255};
  EXPECT_EQ(0, std::memcmp(flipped, pic->buffer, sizeof(flipped)));

  // The image stays RGBA, so 4 x 2 pixels take 4 * 2 * 4 = 32 bytes.
  ASSERT_TRUE(Image_Process(&pic, 4, 2, IMAGE_RESAMPLE, 0.0f));
  EXPECT_EQ(4, pic->width);
  EXPECT_EQ(2, pic->height);
  EXPECT_EQ(4u * 2u * 4u, pic->size);

  rgbdata_t *copy = FS_CopyImage(pic);
  ASSERT_NE(nullptr, copy);
  ASSERT_NE(pic->buffer, copy->buffer);
  EXPECT_EQ(0, std::memcmp(pic->buffer, copy->buffer, pic->size));
  FS_FreeImage(copy);
  FS_FreeImage(pic);
  EXPECT_EQ(0u, LiveImages());
  // Removing the fixture keeps "Pic" from being found by later tests.
  ClearImageFixtures();
}

TEST(GlrenderHostImages, PixelFormatsGiveTheirBytesPerPixelAndImageSizes) {
  EXPECT_EQ(4, Image_GetPFDesc(PF_RGBA_32)->bpp);
  EXPECT_EQ(3, Image_GetPFDesc(PF_BGR_24)->bpp);
  // Block-compressed kinds report 0 bytes per pixel; their size counts 4 x 4 blocks, so DXT1 at 2
  // x 2 rounds up to one 8-byte block and DXT5 at 8 x 4 is two 16-byte blocks.
  EXPECT_EQ(0, Image_GetPFDesc(PF_DXT5)->bpp);
  EXPECT_EQ(PF_UNKNOWN, Image_GetPFDesc(99)->format) << "out of range answers the unknown kind";
  EXPECT_EQ(size_t{256 * 64 * 4}, Image_CalcImageSize(PF_RGBA_32, 256, 64, 1));
  EXPECT_EQ(size_t{8}, Image_CalcImageSize(PF_DXT1, 2, 2, 1));
  EXPECT_EQ(size_t{32}, Image_CalcImageSize(PF_DXT5, 8, 4, 1));
}

TEST(GlrenderHostImages, SavedImagesAreKept) {
  AddImageFixture("shot", PF_RGB_24, 1, 1, {9, 8, 7}, IMAGE_HAS_COLOR);
  rgbdata_t *pic = FS_LoadImage("shot", nullptr, 0);
  ASSERT_TRUE(FS_SaveImage("scrshot/shot0000.png", pic));
  FS_FreeImage(pic);
  // The saved pixels are still there after the image was freed.
  ASSERT_EQ(1u, SavedImages().size());
  EXPECT_EQ("scrshot/shot0000.png", SavedImages()[0].name);
  EXPECT_EQ((std::vector<uint8_t>{9, 8, 7}), SavedImages()[0].pixels);
}

}  // namespace
