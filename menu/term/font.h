// The embedded monospace font at one pixel size: cell geometry, glyph lookup,
// glyph outlines and their rasterising.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace menu::term {

// Cell geometry of a font size from the font's units (ascender, descender and the
// advance of '_'), in single precision: divide first, then multiply; truncated.
struct CellMetrics {
  uint16_t width;
  uint16_t height;
  uint16_t ascent;
};
CellMetrics cell_metrics(float px, int ascender, int descender, int advance);

// Pixel bounds of a glyph with the pen at (0, 0) on the baseline, y downwards.
struct GlyphBox {
  int left, top, right, bottom;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

class Font {
 public:
  // Parses the embedded font; a font that cannot be read is a fatal stop.
  explicit Font(float px);
  ~Font();
  Font(Font &&) noexcept;
  Font &operator=(Font &&) noexcept;

  float scale() const { return scale_y_; }
  std::pair<uint16_t, uint16_t> glyph_size() const;  // cell width and height
  uint16_t ascent() const;
  CellMetrics metrics() const;

  // The font's glyph for a code point; 0, the missing-glyph glyph, when it has none.
  int glyph_index(char32_t c) const;
  // None when the glyph has no outline (a blank).
  std::optional<GlyphBox> outline(int glyph) const;
  // Writes the glyph's coverage (0 to 255) into a box-sized buffer.
  void rasterise(int glyph, const GlyphBox &box, uint8_t *out, int stride) const;

  int ascender() const { return ascender_; }
  int descender() const { return descender_; }
  int advance() const { return advance_; }

 private:
  struct Face;
  std::unique_ptr<Face> face_;
  float scale_x_;
  float scale_y_;
  int ascender_ = 0;
  int descender_ = 0;
  int advance_ = 0;
};

}  // namespace menu::term
