// QorvBackend turns a cell buffer into engine draw calls: the background and logo,
// one fill per coloured cell, underlines, and glyphs cut from the atlas pages.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "menu/engine/ui_engine.h"
#include "menu/term/font.h"
#include "menu/term/glyph_map.h"
#include "menu/term/kit/buffer.h"

namespace menu::term {

// A colour packed as red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
using RGBA = uint32_t;
constexpr RGBA pack_rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return static_cast<RGBA>(r) | static_cast<RGBA>(g) << 8 | static_cast<RGBA>(b) << 16 | static_cast<RGBA>(a) << 24;
}

// The palette; none for the default background, which is not filled.
std::optional<RGBA> palette(const kit::Color &color, bool background);

// Default pixel size of the font for a screen width.
uint16_t default_font_size(uint32_t screen_width);

// One queued glyph draw.
struct DrawCell {
  RGBA color;
  uint32_t cell;  // row-major index into the buffer
  uint16_t x;     // left pixel of the cell
  uint16_t y;     // baseline: top of the cell plus the ascent
};

class QorvBackend {
 public:
  // Parses the font, sizes it for the engine's screen and loads the logo.
  QorvBackend();

  kit::Rect area() const;
  std::pair<uint16_t, uint16_t> cell_size_in_pixels() const { return {cell_width_, cell_height_}; }
  uint16_t ascent() const { return ascent_; }
  kit::Rect area_to_pixels(const kit::Rect &rect) const;

  void draw_background();
  void draw_buffer(const kit::Buffer &buffer);

  std::pair<uint16_t, uint16_t> mouse_to_cursor(uint16_t x, uint16_t y) const;
  bool set_cursor_position(uint16_t x, uint16_t y);
  std::pair<uint16_t, uint16_t> mouse_cell() const { return mouse_cell_; }
  std::pair<uint16_t, uint16_t> mouse_pixel() const { return mouse_pixel_; }
  std::optional<uint16_t> cursor_to_item_in_area(uint16_t first, uint16_t count, const kit::Rect &area) const;

  void set_screen_size(int32_t width, int32_t height);
  void set_font_size(uint32_t px);
  void increase_font_size() { set_font_size(font_size() + 1u); }
  void decrease_font_size() { set_font_size(font_size() - 1u); }
  uint16_t font_size() const { return static_cast<uint16_t>(font_.scale()); }

  const Font &font() const { return font_; }
  const FontMap &pages() const { return pages_; }
  Picture logo() const { return logo_; }

 private:
  void apply_metrics();

  Font font_;
  FontMap pages_;
  std::vector<DrawCell> queue_;
  int32_t screen_width_ = 0;
  int32_t screen_height_ = 0;
  std::pair<uint16_t, uint16_t> mouse_pixel_{0, 0};
  std::pair<uint16_t, uint16_t> mouse_cell_{0, 0};
  Picture logo_;
  uint16_t cell_width_ = 0;
  uint16_t cell_height_ = 0;
  uint16_t ascent_ = 0;
};

}  // namespace menu::term
