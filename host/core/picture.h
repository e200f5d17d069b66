// An RGBA picture, rows from the top: what the engine shows, a screenshot, a pixel a
// scenario expects. Kept as compressed PNG files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  // The pixel at (x, y) counted from the top left; zeros outside.
  std::array<uint8_t, 4> At(int x, int y) const;
};

// A compressed PNG file of the picture (8-bit RGBA); empty when the picture is empty or
// its pixels do not match its size.
std::vector<uint8_t> EncodePng(const Picture &picture);
// Reads a PNG file of any colour type into RGBA; false, and why in *error when it is
// given, for anything else or a damaged file, leaving *out as it was.
bool DecodePng(const std::vector<uint8_t> &png, Picture *out, std::string *error = nullptr);
// Writes the picture to a PNG file; false, and why in *error, when it cannot.
bool SavePng(const Picture &picture, const std::string &path, std::string *error);

// What the engine shows, for screenshots and pixel expectations: the picture of the
// area that drew last, by the areas' order (the GL renderer's frame before the menu's).
// A source answers null while its area has drawn nothing.
using ScreenSource = const Picture *(*)();
struct ScreenRegistrar {
  ScreenRegistrar(int order, ScreenSource source);
};
const Picture *CurrentScreen();

}  // namespace host
