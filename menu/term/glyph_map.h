// Glyph atlas pages: 256 code points each, rasterised on first use into a white
// picture that the engine tints when it draws a glyph.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "menu/engine/ui_engine.h"
#include "menu/term/font.h"

namespace menu::term {

// Where a glyph lies in its page and where it goes relative to the pen on the
// baseline. All zeros: nothing to draw.
struct GlyphRect {
  uint16_t x = 0, y = 0, width = 0, height = 0;
  int16_t left = 0, top = 0;
  bool empty() const { return width == 0 || height == 0; }
};

struct GlyphMap {
  std::string name;  // "#sorvel/backend/map" + first code point in hex + ".bmp"
  std::array<GlyphRect, 256> glyphs{};
  uint32_t start = 0;
  Picture picture;
  uint16_t page_width = 0;
  uint16_t page_height = 0;

  // Rasterises the page that starts at start (a multiple of 256) and loads it.
  static GlyphMap build(uint32_t start, const Font &font, uint16_t cell_width, uint16_t cell_height);
  // The page picture's bytes, without loading them (for tests and tools).
  static std::vector<uint8_t> render(uint32_t start, const Font &font, uint16_t cell_width, uint16_t cell_height,
                                     GlyphMap &page);
};

std::string page_name(uint32_t start);

class FontMap {
 public:
  FontMap() = default;
  FontMap(const FontMap &) = delete;
  FontMap &operator=(const FontMap &) = delete;
  ~FontMap();

  // The page of the code point (built on first use) and its glyph entry.
  std::pair<Picture, GlyphRect> get(char32_t c, const Font &font, uint16_t cell_width, uint16_t cell_height);
  // Frees every page's engine picture and forgets the pages.
  void clear();

  const std::vector<GlyphMap> &pages() const { return pages_; }

 private:
  std::vector<GlyphMap> pages_;  // sorted by start
};

}  // namespace menu::term
