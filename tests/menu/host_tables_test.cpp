// The stand-in engine's menu tables: the compositor's blending and scaling, network
// addresses in their 20-byte layout, and the file and picture slots with bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/core/engine.h"
#include "host/menu/compositor.h"
#include "host/menu/menu_engine.h"
#include "host/menu/pictures.h"

namespace {

// A 2 x 1 BMP, 32 bits a pixel, its fourth byte alpha: a red pixel and a half-transparent white one.
std::vector<uint8_t> TwoPixelBmp() {
  // A 14-byte file header plus a 40-byte info header make 54 bytes, followed by two pixels of 4
  // bytes each.
  std::vector<uint8_t> b(54 + 8, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  // The little-endian fields are the file size at 2, the pixel offset at 10, the info header size
  // at 14, and the width and height at 18 and 22. One plane goes at 26 and 32 bits per pixel at
  // 28.
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 1);
  b[26] = 1;
  b[28] = 32;
  const uint8_t pixels[] = {0, 0, 255, 255, 255, 255, 255, 128};  // blue, green, red, alpha
  std::memcpy(&b[54], pixels, sizeof pixels);
  return b;
}

}  // namespace

TEST(MenuCompositor, FillsBlendAndClipToTheFrame) {
  host::MenuPictures pictures;
  host::Compositor frame(pictures);
  frame.Resize(4, 4);
  // The fill spans -5 to 1 on each axis and is clipped to 0 to 1, so (1,1) is filled while (2,2)
  // keeps the black.
  frame.Fill(-5, -5, 7, 7, 200, 100, 0, 255);
  EXPECT_EQ(frame.Pixel(1, 1), (std::array<uint8_t, 4>{200, 100, 0, 255}));
  EXPECT_EQ(frame.Pixel(2, 2), (std::array<uint8_t, 4>{0, 0, 0, 255}));
  frame.Fill(0, 0, 1, 1, 0, 0, 255, 128);
  // Blue at alpha 128 over (200,100,0) takes about half of each channel: 200 becomes 100, 100
  // becomes 50 and 0 becomes 128, while the frame's alpha stays 255.
  EXPECT_EQ(frame.Pixel(0, 0), (std::array<uint8_t, 4>{100, 50, 128, 255}));
  frame.Fill(3, 3, 1 << 30, 1 << 30, 255, 255, 255, 255);  // no overflow past the edge
  EXPECT_EQ(frame.Pixel(3, 3), (std::array<uint8_t, 4>{255, 255, 255, 255}));
}

TEST(MenuCompositor, PicturesAreTintedScaledAndBlendedByAlpha) {
  host::MenuPictures pictures;
  const std::vector<uint8_t> bmp = TwoPixelBmp();
  const int handle = pictures.Load("#two.bmp", bmp.data(), bmp.size());
  ASSERT_NE(handle, 0);
  const host::MenuPicture *picture = pictures.Get(handle);
  ASSERT_NE(picture, nullptr);
  // The pixels come out as RGBA, with the file's blue and red swapped back.
  EXPECT_EQ(picture->rgba, (std::vector<uint8_t>{255, 0, 0, 255, 255, 255, 255, 128}));

  host::Compositor frame(pictures);
  frame.Resize(8, 2);
  frame.Select(handle, 255, 255, 255, 255);
  frame.Draw(0, 0, 4, 2, nullptr, host::Compositor::Mode::Opaque);  // each source pixel 2 x 2
  EXPECT_EQ(frame.Pixel(1, 1), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  // Opaque mode ignores the second pixel's alpha of 128 and lands it as solid white.
  EXPECT_EQ(frame.Pixel(3, 0), (std::array<uint8_t, 4>{255, 255, 255, 255}));

  // Fields are left, right, top, bottom, so this selects column 1 to 2 and row 0 to 1: the second
  // pixel only.
  const wrect_s second{1, 2, 0, 1};
  frame.Select(handle, 0, 255, 0, 255);  // tinted green
  frame.Draw(4, 0, 1, 1, &second, host::Compositor::Mode::Trans);
  // Trans mode tints white to green and scales it by alpha 128 over black, giving 128.
  EXPECT_EQ(frame.Pixel(4, 0), (std::array<uint8_t, 4>{0, 128, 0, 255}));
  frame.Draw(5, 0, 1, 1, &second, host::Compositor::Mode::Holes);
  // Holes mode draws the same pixel at full green: its alpha does not blend here.
  EXPECT_EQ(frame.Pixel(5, 0), (std::array<uint8_t, 4>{0, 255, 0, 255}));

  const wrect_s outside{5, 9, 0, 1};  // past the picture: nothing
  frame.Draw(6, 0, 1, 1, &outside, host::Compositor::Mode::Opaque);
  EXPECT_EQ(frame.Pixel(6, 0), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

TEST(MenuPictures, CorruptOrHugePicturesAreRefused) {
  host::MenuPictures pictures;
  std::vector<uint8_t> bmp = TwoPixelBmp();
  // 30 bytes cut the BMP off inside its header.
  EXPECT_EQ(pictures.Load("#cut.bmp", bmp.data(), 30), 0);
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(pictures.Load("#junk", junk, sizeof junk), 0);
  bmp[18] = 0xFF, bmp[19] = 0xFF, bmp[20] = 0xFF, bmp[21] = 0x00;  // 16 million pixels wide
  EXPECT_EQ(pictures.Load("#wide.bmp", bmp.data(), bmp.size()), 0);
  // Refused loads leave no entry behind.
  EXPECT_EQ(pictures.Count(), 0u);
}

TEST(MenuNetApi, AddressesKeepThePortBigEndianAtByte18) {
  net_api_s *net = host::MenuExtendedFuncs().pNetAPI;
  ASSERT_NE(net, nullptr);
  netadr_s address{};
  char text[] = "10.1.2.3:27016";
  ASSERT_EQ(net->StringToAdr(text, &address), 1);
  const auto *bytes = reinterpret_cast<const uint8_t *>(&address);
  EXPECT_EQ(address.type, NA_IP);
  // The IP sits at bytes 4 to 7, and the port at bytes 18 and 19 with its high byte first.
  EXPECT_EQ(bytes[4], 10);
  EXPECT_EQ(bytes[7], 3);
  EXPECT_EQ(bytes[18], 27016 >> 8);
  EXPECT_EQ(bytes[19], 27016 & 0xFF);
  EXPECT_STREQ(net->AdrToString(&address), "10.1.2.3:27016");
  netadr_s same{};
  char again[] = "10.1.2.3:27016";
  net->StringToAdr(again, &same);
  // The same text gives byte-identical addresses, so CompareAdr answers 1.
  EXPECT_EQ(net->CompareAdr(&address, &same), 1);

  // Without a port the port stays 0: the menu adds its own default.
  char bare[] = "10.1.2.3";
  ASSERT_EQ(net->StringToAdr(bare, &address), 1);
  EXPECT_EQ(address.port, 0);
  EXPECT_STREQ(net->AdrToString(&address), "10.1.2.3:0");

  // Each string must be refused without touching the output (its type stays 77). They cover octets
  // or ports out of range, text before or after the address, missing parts, signs, zero-padded
  // octets and host names.
  for (const char *bad : {"300.1.1.1", "1.2.3.4:99999", "1.2.3.4:65536", "1.2.3.4:80x", "1.2.3.4x", "1.2.3.4:", "1.2.3",
                          "", "host.example:1", " 1.2.3.4", "-1.2.3.4", "1.2.3.4:+80", "1.2.3.0004", "1.2.3.4 "}) {
    std::string copy = bad;
    netadr_s untouched{};
    untouched.type = 77;
    EXPECT_EQ(net->StringToAdr(copy.data(), &untouched), 0) << bad;
    EXPECT_EQ(untouched.type, 77u) << bad;
  }
  char loop[] = "localhost";
  ASSERT_EQ(net->StringToAdr(loop, &address), 1);
  // "localhost" is accepted and prints back as "loopback".
  EXPECT_STREQ(net->AdrToString(&address), "loopback");
}

TEST(MenuEngineTable, FreeFileTakesOnlyWhatLoadFileGave) {
  const ui_enginefuncs_s &engine = host::MenuEngineFuncs();
  int foreign = 0;
  engine.COM_FreeFile(&foreign);  // a fault of the caller, not freed
  // Exactly one fault record is expected, and it names the slot.
  const std::vector<std::string> faults = host::Engine().calls.TakeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("COM_FreeFile"), std::string::npos);
  int length = -1;
  // A path climbing out with ".." is refused, and length is reset from -1 to 0.
  EXPECT_EQ(engine.COM_LoadFile("../outside.txt", &length), nullptr);
  EXPECT_EQ(length, 0);
}

TEST(MenuEngineTable, EverySlotIsFilledAndRecordsItsName) {
  const ui_enginefuncs_s &engine = host::MenuEngineFuncs();
  // Reads the table as an array of pointers and checks that every slot is filled.
  const auto *slots = reinterpret_cast<void *const *>(&engine);
  for (size_t i = 0; i < sizeof engine / sizeof(void *); ++i) EXPECT_NE(slots[i], nullptr) << "slot " << i;
  engine.pfnHostEndGame("bye");
  EXPECT_TRUE(host::Engine().calls.Called("pfnHostEndGame"));
  engine.pfnClientCmd(0, "connect 1.2.3.4:27015 48");
  // pfnClientCmd lands in the host's commands with a "queued" prefix.
  EXPECT_EQ(host::MenuHost().commands.back(), "queued connect 1.2.3.4:27015 48");
  // Key 13 is named ENTER; an unknown key gets the fallback text.
  EXPECT_STREQ(engine.pfnKeynumToString(13), "ENTER");
  EXPECT_STREQ(engine.pfnKeynumToString(1000), "<UNKNOWN KEYNUM>");
}
