/*
 * Wraps stb_truetype over the embedded font. The constructor parses the data and reads the
 * ascender, the descender and the advance of '_' in font units. Every pixel figure then uses the
 * scale px / (ascender - descender), so the requested size is the full cell height. outline and
 * rasterise use that same scale, so the boxes they give match the bitmaps they draw. The stb state
 * sits in Face behind a unique_ptr, which keeps stb out of the header and lets Font be moved.
 */
#include "menu/term/font.h"

#include <cmath>
#include <limits>

#include "menu/engine/fatal.h"
#include "menu/term/embedded.h"

// The font reader, compiled from its header into this file alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace menu::term {

namespace {

uint16_t saturate_u16(float v) {
  // Written as !(v > 0) so that NaN also gives 0, along with negatives and zero.
  if (!(v > 0.0f)) return 0;
  if (v >= 65535.0f) return 65535;
  return static_cast<uint16_t>(v);
}

}  // namespace

CellMetrics cell_metrics(float px, int ascender, int descender, int advance) {
  // For px 28, ascender 800, descender -200 and advance 600, per_unit is 0.028, so width 16.8
  // truncates to 16, height is 28 and ascent 22.4 truncates to 22.
  const float per_unit = px / static_cast<float>(ascender - descender);
  return CellMetrics{saturate_u16(per_unit * static_cast<float>(advance)), saturate_u16(px),
                     saturate_u16(per_unit * static_cast<float>(ascender))};
}

struct Font::Face {
  stbtt_fontinfo info;
};

Font::Font(float px) : face_(std::make_unique<Face>()), scale_x_(px), scale_y_(px) {
  const unsigned char *data = qorv_embedded_font;
  // Data shorter than 12 bytes, the size of the font's offset table, is refused before stb reads
  // it; index 0 selects the first font when the data is a collection.
  if (embedded_font_size() < 12 || stbtt_InitFont(&face_->info, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0) {
    MENU_FATAL("the embedded font cannot be read");
  }
  int line_gap = 0;
  // The horizontal header's metrics set the cell.
  stbtt_GetFontVMetrics(&face_->info, &ascender_, &descender_, &line_gap);
  int left_bearing = 0;
  // Only the advance of '_' is read; it stands as the width of every cell.
  stbtt_GetCodepointHMetrics(&face_->info, '_', &advance_, &left_bearing);
  // Prevents the scale from dividing by zero or turning negative.
  if (ascender_ - descender_ <= 0) MENU_FATAL("the embedded font has no usable line height");
}

Font::~Font() = default;
Font::Font(Font &&) noexcept = default;
Font &Font::operator=(Font &&) noexcept = default;

CellMetrics Font::metrics() const { return cell_metrics(scale_y_, ascender_, descender_, advance_); }

std::pair<uint16_t, uint16_t> Font::glyph_size() const {
  // Uses scale_x_, which the constructor sets equal to scale_y_.
  const float per_unit = scale_x_ / static_cast<float>(ascender_ - descender_);
  return {saturate_u16(per_unit * static_cast<float>(advance_)), saturate_u16(scale_y_)};
}

uint16_t Font::ascent() const { return metrics().ascent; }

int Font::glyph_index(char32_t c) const { return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(c)); }

std::optional<GlyphBox> Font::outline(int glyph) const {
  // Glyphs with no contours, such as a space, have no box.
  if (stbtt_IsGlyphEmpty(&face_->info, glyph)) return std::nullopt;
  const float scale = scale_y_ / static_cast<float>(ascender_ - descender_);
  GlyphBox box{};
  stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &box.left, &box.top, &box.right, &box.bottom);
  // Boxes with no area are rejected, so a layout never receives a zero-sized glyph.
  if (box.right <= box.left || box.bottom <= box.top) return std::nullopt;
  return box;
}

void Font::rasterise(int glyph, const GlyphBox &box, uint8_t *out, int stride) const {
  const float scale = scale_y_ / static_cast<float>(ascender_ - descender_);
  // The caller's box sets the bitmap size, so a box trimmed by the caller crops the glyph at its
  // right and bottom.
  stbtt_MakeGlyphBitmap(&face_->info, out, box.width(), box.height(), stride, scale, scale, glyph);
}

}  // namespace menu::term
