/*
 * Draws the menu's character-cell grid through engine calls. The constructor sizes the font from
 * the screen width, derives the cell metrics and loads the embedded logo. set_font_size rebuilds
 * the font and metrics and frees the glyph pages rasterised at the old size. draw_background fills
 * the screen and places the logo. draw_buffer walks the cells row by row: it draws background and
 * underline fills at once, queues the glyphs, sorts the queue by colour, then draws each glyph
 * from a FontMap page. Mouse positions are kept in pixels and converted to cells for hit-testing
 * list rows.
 */
#include "menu/term/backend.h"

#include <algorithm>
#include <string>

#include "menu/engine/fatal.h"
#include "menu/engine/utf8.h"
#include "menu/term/embedded.h"

namespace menu::term {

namespace {

constexpr const char *kLogoName = "#sorvel/backend/qorv_logo.png";
constexpr RGBA kDefaultForeground = pack_rgba(246, 246, 239);

// Tests bytes only. An empty symbol also counts as white space, because all_of is true on an empty
// range.
bool only_white_space(const std::string &symbol) {
  return std::all_of(symbol.begin(), symbol.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; });
}

}  // namespace

std::optional<RGBA> palette(const kit::Color &color, bool background) {
  using C = kit::Color;
  switch (color.kind) {
    // With background true, Reset gives no colour and draw_buffer leaves the dark screen fill
    // showing. With background false, every kind yields a colour, which is why draw_buffer can
    // dereference the foreground.
    case C::Reset: return background ? std::nullopt : std::optional<RGBA>(kDefaultForeground);
    case C::Black: return pack_rgba(0, 0, 0);
    case C::Red: return pack_rgba(244, 0, 95);
    case C::Green:
    case C::LightGreen: return pack_rgba(152, 224, 36);
    case C::Yellow: return pack_rgba(250, 132, 25);
    case C::Blue:
    case C::LightBlue: return pack_rgba(157, 101, 255);
    case C::Magenta: return pack_rgba(164, 48, 127);
    case C::Cyan:
    case C::LightCyan: return pack_rgba(88, 209, 235);
    case C::Gray: return pack_rgba(196, 197, 181);
    case C::DarkGray: return pack_rgba(98, 94, 76);
    case C::LightRed: return pack_rgba(164, 48, 95);
    case C::LightYellow: return pack_rgba(224, 213, 97);
    case C::LightMagenta: return pack_rgba(244, 48, 127);
    case C::White: return pack_rgba(246, 246, 239);
    case C::Rgb: return pack_rgba(color.r, color.g, color.b);
    case C::Indexed:
      // No palette of its own: an indexed colour shows as a grey of its index.
      return pack_rgba(color.r, color.r, color.r);
  }
  // Reached only when kind holds a value outside the listed enumerators.
  return kDefaultForeground;
}

// 1920 gives 28, 1921 gives 42, 719 gives 21.
uint16_t default_font_size(uint32_t screen_width) {
  if (screen_width >= 1921) return 42;
  if (screen_width >= 720) return 28;
  return 21;
}

// A negative engine width is raised to 0 before the conversion, which gives the smallest size, 21.
QorvBackend::QorvBackend()
    : font_(default_font_size(static_cast<uint32_t>(std::max(UiEngine::get().globals().scrWidth, 0)))),
      screen_width_(UiEngine::get().globals().scrWidth),
      screen_height_(UiEngine::get().globals().scrHeight) {
  // Cell sizes must be set before area() or mouse_to_cursor divides by them.
  apply_metrics();
  const PictureResult logo =
      UiEngine::get().pic_load(kLogoName, qorv_embedded_logo, static_cast<int>(embedded_logo_size()));
  if (!logo.ok()) MENU_FATAL(std::string("logo picture: ") + picture_error_name(logo.error));
  logo_ = logo.picture;
}

void QorvBackend::apply_metrics() {
  const CellMetrics m = font_.metrics();
  // A floor of 1 keeps every later division by the cell size defined.
  cell_width_ = std::max<uint16_t>(m.width, 1);
  cell_height_ = std::max<uint16_t>(m.height, 1);
  ascent_ = m.ascent;
}

kit::Rect QorvBackend::area() const {
  const auto w = static_cast<uint16_t>(screen_width_);
  const auto h = static_cast<uint16_t>(screen_height_);
  // The screen size is cut to 16 bits, then divided with truncation: 1280x720 with 16x28 cells
  // gives 80 columns and 25 rows.
  return kit::Rect{0, 0, static_cast<uint16_t>(w / cell_width_), static_cast<uint16_t>(h / cell_height_)};
}

kit::Rect QorvBackend::area_to_pixels(const kit::Rect &rect) const {
  const auto x = static_cast<uint16_t>(rect.x * cell_width_);
  const auto y = static_cast<uint16_t>(rect.y * cell_height_);
  const auto w = static_cast<uint16_t>(rect.width * cell_width_);
  const auto h = static_cast<uint16_t>(rect.height * cell_height_);
  // The products are cut to 16 bits, and the size is then clamped so that x + width and y + height
  // stay within 65535.
  return kit::Rect{x, y, std::min<uint16_t>(w, static_cast<uint16_t>(65535 - x)),
                   std::min<uint16_t>(h, static_cast<uint16_t>(65535 - y))};
}

void QorvBackend::draw_background() {
  const UiEngine &engine = UiEngine::get();
  engine.fill_rgba(0, 0, screen_width_, screen_height_, 26, 26, 26, 255);
  const auto [logo_width, logo_height] = logo_.size();
  const kit::Rect cells = area();
  // On an empty grid, cols and rows are 0, so the logo sits entirely above and left of the origin.
  const uint16_t cols = cells.width > 0 ? static_cast<uint16_t>(cells.width - 1) : 0;
  const uint16_t rows = cells.height > 0 ? static_cast<uint16_t>(cells.height - 1) : 0;
  // The logo's bottom-right corner touches the top-left corner of the grid's last cell.
  const int x = static_cast<int>(static_cast<uint16_t>(cell_width_ * cols)) - logo_width;
  const int y = static_cast<int>(static_cast<uint16_t>(cell_height_ * rows)) - logo_height;
  engine.pic_set(logo_, 255, 255, 255, 255);
  engine.pic_draw_trans(PixelRect{x, y, logo_width, logo_height}, nullptr);
}

void QorvBackend::draw_buffer(const kit::Buffer &buffer) {
  const UiEngine &engine = UiEngine::get();
  const std::vector<kit::Cell> &cells = buffer.content();
  uint32_t x = 0, y = 0;
  const uint32_t screen_width = static_cast<uint16_t>(screen_width_);
  for (size_t index = 0; index < cells.size(); ++index) {
    const kit::Cell &cell = cells[index];
    // Skipped and blank cells draw nothing but still advance the pen below.
    if (!cell.skip && !cell.is_blank()) {
      if (const auto bg = palette(cell.bg, true)) {
        // Channels are unpacked from the RGBA layout, and alpha is forced to 255.
        engine.fill_rgba(static_cast<int>(x), static_cast<int>(y), cell_width_, cell_height_, *bg & 0xFF,
                         (*bg >> 8) & 0xFF, (*bg >> 16) & 0xFF, 255);
      }
      const RGBA fg = *palette(cell.fg, false);
      if (cell.modifier & kit::Modifier::UNDERLINED) {
        // The underline is 2 px tall and starts one pixel below the baseline.
        engine.fill_rgba(static_cast<int>(x), static_cast<int>(y + ascent_ + 1), cell_width_, 2, fg & 0xFF,
                         (fg >> 8) & 0xFF, (fg >> 16) & 0xFF, 255);
      }
      if (!only_white_space(cell.symbol)) {
        // Deferring glyphs means every fill in the frame is drawn first, so a neighbouring cell's
        // background never covers a glyph.
        queue_.push_back(
            DrawCell{fg, static_cast<uint32_t>(index), static_cast<uint16_t>(x), static_cast<uint16_t>(y + ascent_)});
      }
    }
    // Wraps as soon as the next cell would not fit whole. With width 1280 and 16 px cells, x =
    // 1248 still advances to 1264, but 1264 + 32 > 1280 wraps, giving 80 cells per row as in
    // area().
    if (x + 2u * cell_width_ > screen_width) {
      x = 0;
      y += cell_height_;
    } else {
      x += cell_width_;
    }
  }
  if (queue_.size() >= 2) {
    // Sorting groups draws of the same colour together; std::sort does not keep the order among
    // equal colours.
    std::sort(queue_.begin(), queue_.end(), [](const DrawCell &a, const DrawCell &b) { return a.color < b.color; });
  }
  for (const DrawCell &entry : queue_) {
    const std::string &symbol = cells[entry.cell].symbol;
    const int r = entry.color & 0xFF, g = (entry.color >> 8) & 0xFF, b = (entry.color >> 16) & 0xFF,
              a = (entry.color >> 24) & 0xFF;
    size_t pos = 0;
    while (pos < symbol.size()) {
      // utf8_next advances pos. Every code point of a multi-code-point symbol is drawn at the same
      // cell origin.
      const char32_t c = utf8_next(symbol, pos);
      // Asking for a code point from a 256-code-point block not yet seen builds and loads that
      // page here.
      const auto [picture, glyph] = pages_.get(c, font_, cell_width_, cell_height_);
      // Blank or unplaceable glyphs have empty rects; pos has already moved, so the loop still
      // ends.
      if (glyph.empty()) continue;
      engine.pic_set(picture, r, g, b, a);
      // left and top are offsets from the pen on the baseline, so top is usually negative.
      const PixelRect destination{entry.x + glyph.left, entry.y + glyph.top, glyph.width, glyph.height};
      const PixelRect source{glyph.x, glyph.y, glyph.width, glyph.height};
      engine.pic_draw_trans(destination, &source);
    }
  }
  queue_.clear();  // the storage stays for the next frame
}

std::pair<uint16_t, uint16_t> QorvBackend::mouse_to_cursor(uint16_t x, uint16_t y) const {
  const auto w = static_cast<uint16_t>(screen_width_);
  const auto h = static_cast<uint16_t>(screen_height_);
  // A coordinate at or beyond the screen edge maps to cell 0.
  return {static_cast<uint16_t>(x < w ? x / cell_width_ : 0), static_cast<uint16_t>(y < h ? y / cell_height_ : 0)};
}

bool QorvBackend::set_cursor_position(uint16_t x, uint16_t y) {
  // Returns whether the pixel changed; the cell is recomputed only then.
  if (mouse_pixel_ == std::make_pair(x, y)) return false;
  mouse_pixel_ = {x, y};
  mouse_cell_ = mouse_to_cursor(x, y);
  return true;
}

std::optional<uint16_t> QorvBackend::cursor_to_item_in_area(uint16_t first, uint16_t count,
                                                            const kit::Rect &area) const {
  const auto [c, r] = mouse_cell_;
  // right() and bottom() are exclusive bounds.
  if (c < area.x || c >= area.right() || r < area.y || r >= area.bottom()) return std::nullopt;
  const uint32_t row = static_cast<uint32_t>(r - area.y);
  // With area.y = 5 and cursor row 9, row is 4; with first = 2 and count = 3, rows 2 to 4 match
  // and the result is 2.
  if (row < first || row >= static_cast<uint32_t>(first) + count) return std::nullopt;
  return static_cast<uint16_t>(row - first);
}

// Only the size is stored. Font and metrics keep their values, and area() uses the new size on its
// next call.
void QorvBackend::set_screen_size(int32_t width, int32_t height) {
  screen_width_ = width;
  screen_height_ = height;
}

void QorvBackend::set_font_size(uint32_t requested) {
  // The request is cut to 16 bits before clamping, so 70000 becomes 4464 and then 128. Decreasing
  // from 8 asks for 7, which clamps back to 8 and returns.
  const uint16_t px = std::clamp<uint16_t>(static_cast<uint16_t>(requested), 8, 128);
  if (px == font_size()) return;
  font_ = Font(px);
  apply_metrics();
  // Pages hold glyphs rasterised at the old size; they are freed and rebuilt on demand.
  pages_.clear();
}

}  // namespace menu::term
