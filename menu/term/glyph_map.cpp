/*
 * Builds glyph atlas pages that each cover 256 code points and keeps them in a vector sorted by
 * start. FontMap::get rounds a code point down to its page start, binary-searches for that page,
 * and builds it on first use. build names the page, render lays out and rasterises its glyphs into
 * a BMP, and the engine loads the result as a picture. clear frees each picture by name. Every
 * page has one GlyphRect per code point, and the rect is empty for code points that are not drawn.
 */
#include "menu/term/glyph_map.h"

#include <algorithm>
#include <cstdio>

#include "menu/engine/fatal.h"
#include "menu/engine/utf8.h"
#include "menu/term/bmp.h"
#include "menu/ui/logger.h"

namespace menu::term {

namespace {

constexpr const char *kTarget = "qorv3d_term::font";
constexpr char32_t kMissingGlyph = 0x25A1;

bool is_drawn_code_point(uint32_t c) {
  // Values beyond Unicode, surrogates, C0 controls, DEL and C1 controls are left as empty rects.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  if (c < 32 || (c >= 127 && c <= 159)) return false;
  return true;
}

// GlyphRect fields are 16 bits wide, so the int box values are clamped to fit them.
int16_t clamp_i16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }
uint16_t clamp_u16(int v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); }

struct Placed {
  size_t index;
  int glyph;
  GlyphBox box;
};

}  // namespace

std::string page_name(uint32_t start) {
  char name[48];
  // For example, start 0x2500 gives "...map2500.bmp". The name is both the engine's picture key
  // and what clear passes to pic_free.
  std::snprintf(name, sizeof name, "#sorvel/backend/map%04x.bmp", start);
  return name;
}

std::vector<uint8_t> GlyphMap::render(uint32_t start, const Font &font, uint16_t cell_width, uint16_t cell_height,
                                      GlyphMap &page) {
  LOG_TRACE(kTarget, "generate glyph map for %04x:%04x", start, start + 256);
  page.start = start;
  // Resetting every rect keeps skipped code points empty.
  page.glyphs.fill(GlyphRect{});

  std::vector<Placed> placed;
  placed.reserve(256);
  for (size_t i = 0; i < 256; ++i) {
    const uint32_t c = start + static_cast<uint32_t>(i);
    if (!is_drawn_code_point(c)) continue;
    int glyph = font.glyph_index(c);
    std::optional<GlyphBox> box = font.outline(glyph);
    // Any code point whose glyph has no outline, blank glyphs included, is drawn with the
    // kMissingGlyph glyph instead.
    if (!box) {
      glyph = font.glyph_index(kMissingGlyph);
      box = font.outline(glyph);
    }
    // When even the fallback has no outline, the slot stays empty.
    if (!box) {
      if (log::enabled(log::Level::Trace)) {
        std::string ch;
        utf8_append(ch, c);
        LOG_TRACE(kTarget, "skip glyph for '\\u{%04x}' '%s'", c, ch.c_str());
      }
      continue;
    }
    placed.push_back(Placed{i, glyph, *box});
  }

  // Rows are packed left to right. Each row is as tall as its tallest glyph plus
  // one pixel, so a glyph taller than the cell never reaches into the next row, and
  // the page grows beyond 8 cell rows when the glyphs need it.
  const uint32_t base_width = 32u * cell_width;
  uint32_t widest = 0;
  for (const Placed &p : placed) widest = std::max<uint32_t>(widest, clamp_u16(p.box.width()));
  // The page is never narrower than its widest glyph, so every glyph fits on a row of its own, up
  // to the 65535 cap. With 16 px cells the width is 512, so glyphs 14 px wide fill rows of 36.
  const uint32_t page_width = std::min<uint32_t>(65535, std::max(base_width, widest));
  uint32_t cx = 0, cy = 0, row_height = 0;
  for (const Placed &p : placed) {
    const uint16_t w = clamp_u16(p.box.width());
    const uint16_t h = clamp_u16(p.box.height());
    // The cx > 0 test places a too-wide glyph at the start of an empty row instead of wrapping
    // forever.
    if (cx + w > page_width && cx > 0) {
      cy += row_height + 1;
      cx = 0;
      row_height = 0;
    }
    GlyphRect &rect = page.glyphs[p.index];
    rect = GlyphRect{
        static_cast<uint16_t>(cx), static_cast<uint16_t>(std::min<uint32_t>(cy, 65535)), w, h, clamp_i16(p.box.left),
        clamp_i16(p.box.top)};
    row_height = std::max<uint32_t>(row_height, h);
    cx += w;
  }
  // Three rows 28 px tall start at 0, 29 and 58, so the used height is 58 + 28 + 1 = 87. The page
  // is still at least 8 cells tall, for example 224 px.
  const uint32_t rows_height = placed.empty() ? 0 : cy + row_height + 1;
  const uint32_t page_height = std::min<uint32_t>(65535, std::max<uint32_t>(8u * cell_height, rows_height));
  page.page_width = static_cast<uint16_t>(page_width);
  page.page_height = static_cast<uint16_t>(page_height);

  Bmp bmp(page.page_width, page.page_height, 4);
  std::vector<uint8_t> coverage;
  for (const Placed &p : placed) {
    const GlyphRect &rect = page.glyphs[p.index];
    if (rect.empty()) continue;
    coverage.assign(static_cast<size_t>(rect.width) * rect.height, 0);
    GlyphBox box = p.box;
    // The box is trimmed to the clamped rect, so rasterise writes exactly width × height bytes
    // into coverage.
    box.right = box.left + rect.width;
    box.bottom = box.top + rect.height;
    font.rasterise(p.glyph, box, coverage.data(), rect.width);
    for (uint32_t row = 0; row < rect.height; ++row) {
      for (uint32_t col = 0; col < rect.width; ++col) {
        const uint8_t value = coverage[row * rect.width + col];
        // Zero-coverage pixels are not written and stay transparent black from the Bmp
        // constructor.
        if (value != 0) bmp.set_pixel(rect.x + col, rect.y + row, value);
      }
    }
  }
  return bmp.bytes();
}

GlyphMap GlyphMap::build(uint32_t start, const Font &font, uint16_t cell_width, uint16_t cell_height) {
  GlyphMap page;
  page.name = page_name(start);
  // render fills in the page's start, rects and size before the picture is loaded.
  const std::vector<uint8_t> bytes = render(start, font, cell_width, cell_height, page);
  const PictureResult result =
      UiEngine::get().pic_load(page.name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  if (!result.ok()) {
    MENU_FATAL(std::string("glyph page ") + page.name + ": " + picture_error_name(result.error));
  }
  page.picture = result.picture;
  return page;
}

FontMap::~FontMap() {
  // Frees the engine pictures of any pages still held.
  if (!pages_.empty()) clear();
}

std::pair<Picture, GlyphRect> FontMap::get(char32_t c, const Font &font, uint16_t cell_width, uint16_t cell_height) {
  // Code point 0x41 gives page start 0 and slot 0x41.
  const uint32_t start = static_cast<uint32_t>(c) & ~0xFFu;
  auto it = std::lower_bound(pages_.begin(), pages_.end(), start,
                             [](const GlyphMap &page, uint32_t s) { return page.start < s; });
  if (it == pages_.end() || it->start != start) {
    // Inserting at the lower_bound position keeps pages_ sorted by start for later searches.
    it = pages_.insert(it, GlyphMap::build(start, font, cell_width, cell_height));
  }
  return {it->picture, it->glyphs[c & 0xFFu]};
}

void FontMap::clear() {
  const UiEngine &engine = UiEngine::get();
  // Each picture is freed by the name it was loaded under, before the records are dropped.
  for (const GlyphMap &page : pages_) engine.pic_free(page.name.c_str());
  pages_.clear();
}

}  // namespace menu::term
