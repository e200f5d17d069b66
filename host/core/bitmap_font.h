// The stand-in engine's own font: five by seven glyphs for the printable ASCII
// characters, each in a cell of 8 x 8 pixels; any other character is a hollow box. The
// console text the engine draws for a library and the pictures of the sprite generator
// use it.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

constexpr int kGlyphCell = 8;
// The atlas: 16 x 16 cells, character c at column c % 16 and row c / 16.
constexpr int kFontAtlasSize = 16 * kGlyphCell;

// Whether pixel (x, y) of character c's cell is ink.
bool GlyphInk(unsigned char c, int x, int y);

// The atlas as RGBA rows from the top: white, ink opaque, the rest transparent.
std::vector<uint8_t> FontAtlas();

}  // namespace host
