// Pictures kept as PNG files and read back: what screenshots and the pixel expectations
// of scenarios go through.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "host/core/picture.h"

namespace {

using host::Picture;

// Fills the picture row by row from the top, appending each pixel's four bytes in RGBA order, so
// rgba ends up with width * height * 4 bytes.
Picture Filled(int width, int height, const std::function<std::array<uint8_t, 4>(int, int)> &pixel) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::array<uint8_t, 4> rgba = pixel(x, y);
      picture.rgba.insert(picture.rgba.end(), rgba.begin(), rgba.end());
    }
  return picture;
}

// Every channel varies, alpha too, so that no filter or predictor hides a lost byte.
Picture Noise(int width, int height) {
  return Filled(width, height, [](int x, int y) {
    // The seed mixes x and y with two different multipliers, and each channel takes a different
    // mix of its bits, so neighbouring pixels differ in all four channels.
    const unsigned seed = static_cast<unsigned>(x * 7919 + y * 104729);
    return std::array<uint8_t, 4>{static_cast<uint8_t>(seed * 31), static_cast<uint8_t>(seed >> 3),
                                  static_cast<uint8_t>(seed * 13 + 5), static_cast<uint8_t>(seed >> 7)};
  });
}

Picture Flat(int width, int height, std::array<uint8_t, 4> rgba) {
  return Filled(width, height, [rgba](int, int) { return rgba; });
}

// A frame as the demo draws one: a sky, a floor and a few flat panels.
Picture Frame(int width, int height) {
  return Filled(width, height, [height](int x, int y) -> std::array<uint8_t, 4> {
    // The panel covers x 41..199 and y 301..419. Tiles go green where x / 80 + y / 60 is a
    // multiple of 5; pixel (0, 0) gives 0 and is green. The rest is sky above half height and
    // floor below.
    if (x > 40 && x < 200 && y > 300 && y < 420) return {200, 40, 40, 255};
    if ((x / 80 + y / 60) % 5 == 0) return {30, 160, 60, 255};
    return y < height / 2 ? std::array<uint8_t, 4>{90, 120, 220, 255} : std::array<uint8_t, 4>{70, 60, 50, 255};
  });
}

std::vector<uint8_t> WrittenByLibrary(int width, int height, int channels, const std::vector<uint8_t> &pixels) {
  std::vector<uint8_t> png;
  // Having no captures, the lambda converts to the plain function pointer the library takes; the
  // context pointer carries the output vector.
  const auto append = [](void *context, void *data, int size) {
    auto &out = *static_cast<std::vector<uint8_t> *>(context);
    out.insert(out.end(), static_cast<uint8_t *>(data), static_cast<uint8_t *>(data) + size);
  };
  // Rows are packed, so the stride is width * channels bytes.
  stbi_write_png_to_func(append, &png, width, height, channels, pixels.data(), width * channels);
  return png;
}

TEST(PictureFiles, WrittenAndReadBackKeepEveryPixel) {
  const struct {
    const char *name;
    Picture picture;
  } cases[] = {
      {"noise with alpha", Noise(300, 70)}, {"one pixel", Noise(1, 1)},
      {"one column", Noise(1, 257)},        {"flat, half transparent", Flat(640, 480, {10, 20, 30, 128})},
      {"frame", Frame(640, 480)},
  };
  for (const auto &c : cases) {
    const std::vector<uint8_t> png = host::EncodePng(c.picture);
    Picture back;
    std::string error;
    ASSERT_TRUE(host::DecodePng(png, &back, &error)) << c.name << ": " << error;
    EXPECT_EQ(c.picture.width, back.width) << c.name;
    EXPECT_EQ(c.picture.height, back.height) << c.name;
    // The whole rgba vectors are compared, so a single lost or shifted byte anywhere fails the
    // case.
    EXPECT_TRUE(c.picture.rgba == back.rgba) << c.name;
  }
}

TEST(PictureFiles, FramesAreWrittenCompressed) {
  const struct {
    const char *name;
    Picture picture;
  } cases[] = {{"flat", Flat(640, 480, {90, 120, 220, 255})}, {"frame", Frame(640, 480)}};
  for (const auto &c : cases) {
    const size_t raw = c.picture.rgba.size();
    const size_t written = host::EncodePng(c.picture).size();
    EXPECT_GT(written, 0u) << c.name;
    // For 640 by 480, raw is 1,228,800 bytes, so the file must be under 61,440 bytes. A copy
    // without compression could not pass.
    EXPECT_LT(written, raw / 20) << c.name << ": " << written << " bytes for " << raw << " raw";
  }
}

TEST(PictureFiles, OtherColourTypesAreReadAsRgba) {
  const struct {
    const char *name;
    int channels;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> rgba;
  } cases[] = {
      {"grey", 1, {0, 200}, {0, 0, 0, 255, 200, 200, 200, 255}},
      {"grey and alpha", 2, {50, 0, 60, 255}, {50, 50, 50, 0, 60, 60, 60, 255}},
      {"RGB", 3, {1, 2, 3, 250, 251, 252}, {1, 2, 3, 255, 250, 251, 252, 255}},
  };
  // Each case is a 2 by 1 picture. Grey spreads its value over R, G and B with alpha 255; grey
  // with alpha keeps its own alpha, 0 for the first pixel; RGB gains alpha 255.
  for (const auto &c : cases) {
    Picture back;
    std::string error;
    ASSERT_TRUE(host::DecodePng(WrittenByLibrary(2, 1, c.channels, c.pixels), &back, &error))
        << c.name << ": " << error;
    EXPECT_EQ(2, back.width) << c.name;
    EXPECT_EQ(1, back.height) << c.name;
    EXPECT_EQ(c.rgba, back.rgba) << c.name;
  }
}

// Offsets into a file of ours: the signature, then IHDR (length, type, 13 bytes, CRC),
// then the first IDAT chunk, whose data starts with the two-byte deflate header.
constexpr size_t kHeaderData = 16;
// 8 signature bytes, plus 4 length, 4 type, 13 data and 4 CRC bytes of IHDR, make 33. kHeaderData,
// 8 + 4 + 4, is where IHDR's data begins.
constexpr size_t kFirstChunkAfterHeader = 33;
// Plus 8 skips IDAT's length and type fields.
constexpr size_t kDeflateHeader = kFirstChunkAfterHeader + 8;

TEST(PictureFiles, DamagedFilesAreRefusedWithAReason) {
  const std::vector<uint8_t> good = host::EncodePng(Noise(20, 10));
  // Checks that the offsets hold: the deflate-header case only hits deflate data if the chunk at
  // that offset is IDAT.
  ASSERT_EQ(0, std::memcmp(&good[kFirstChunkAfterHeader + 4], "IDAT", 4));
  const auto changed = [&good](size_t at, uint8_t value) {
    std::vector<uint8_t> png = good;
    png[at] = value;
    return png;
  };
  // Width is four big-endian bytes, so kHeaderData + 3 is its low byte and 20 becomes 0. The
  // colour type sits after width, height and bit depth, at kHeaderData + 9, where 7 is not a PNG
  // colour type.
  const struct {
    const char *name;
    std::vector<uint8_t> png;
    const char *reason;
  } cases[] = {
      {"empty", {}, "not a PNG file"},
      {"a BMP file", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "not a PNG file"},
      {"signature broken", changed(1, 'Q'), "not a PNG file"},
      {"signature alone", std::vector<uint8_t>(good.begin(), good.begin() + 8), "damaged"},
      {"zero width", changed(kHeaderData + 3, 0), "damaged"},
      {"unknown colour type", changed(kHeaderData + 9, 7), "damaged"},
      {"deflate header broken", changed(kDeflateHeader, 0xFF), "damaged"},
      {"cut in the pixels", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), "damaged"},
  };
  for (const auto &c : cases) {
    Picture out;
    // The preset width shows that a refused file leaves the output picture untouched.
    out.width = 99;
    std::string error;
    EXPECT_FALSE(host::DecodePng(c.png, &out, &error)) << c.name;
    EXPECT_NE(std::string::npos, error.find(c.reason)) << c.name << ": " << error;
    EXPECT_EQ(99, out.width) << c.name << ": the picture was changed";
  }
}

// The reader does not check the end marker's checksum, the last four bytes: a file cut
// inside it still holds every pixel and may be read whole.
TEST(PictureFiles, EveryCutShortFileIsRefusedOrReadWhole) {
  const Picture picture = Noise(20, 10);
  const std::vector<uint8_t> good = host::EncodePng(picture);
  // Tries every prefix of the file, from empty up to one byte short. Any prefix shorter than size
  // - 4 must fail with a reason. The last four lengths cut only into the end marker's checksum and
  // may be read, but then every pixel must match.
  for (size_t size = 0; size < good.size(); ++size) {
    Picture out;
    std::string error;
    const bool read = host::DecodePng(std::vector<uint8_t>(good.begin(), good.begin() + size), &out, &error);
    if (size < good.size() - 4) {
      EXPECT_FALSE(read) << "cut to " << size << " of " << good.size() << " bytes";
      EXPECT_FALSE(error.empty()) << "cut to " << size;
    } else if (read) {
      EXPECT_TRUE(out.rgba == picture.rgba) << "cut to " << size << " of " << good.size() << " bytes";
    }
  }
}

}  // namespace
