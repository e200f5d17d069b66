/*
 * Layout and path helpers for screens: bordered blocks titled through the string table, a hint
 * paragraph kept at the bottom of an area, centred rectangles, the stem and extension of a path,
 * clearing cells and counting code points.
 */
#include "menu/ui/utils.h"

#include <algorithm>
#include <vector>

#include "menu/engine/utf8.h"
#include "menu/term/kit/layout.h"
#include "menu/term/kit/paragraph.h"
#include "menu/term/kit/unicode.h"
#include "menu/ui/strings.h"

namespace menu::ui::utils {

namespace {

// Lines a text takes when wrapped at blanks to the width, by display width.
size_t wrapped_lines(std::string_view text, uint16_t width) {
  // Wraps greedily: "ab cdef" at width 4 puts ab on line one, and cdef needs 2 + 1 + 4 = 7 > 4, so
  // it opens line two and the result is 2. Width 0 answers 1.
  if (width == 0) return 1;
  size_t lines = 1;
  size_t used = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t blank = text.find(' ', pos);
    const std::string_view word =
        text.substr(pos, blank == std::string_view::npos ? std::string_view::npos : blank - pos);
    size_t w = kit::str_width(word);
    if (used > 0 && used + 1 + w > width) {
      ++lines;
      used = 0;
    }
    if (used > 0) ++used;
    // A word longer than the width is cut over as many lines as it needs.
    while (w > width) {
      w -= width;
      ++lines;
    }
    used += w;
    if (blank == std::string_view::npos) break;
    pos = blank + 1;
  }
  return std::max<size_t>(lines, 1);
}

// Components of a path after ".", ".." and empty ones are taken away.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos <= path.size()) {
    const size_t slash = path.find('/', pos);
    const std::string_view part =
        path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    // ".." removes the previous component, or nothing at the start, so "a/./b/../c" gives a and c.
    if (part == "..") {
      if (!out.empty()) out.pop_back();
    } else if (!part.empty() && part != ".") {
      out.push_back(part);
    }
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return out;
}

}  // namespace

kit::Block popup_block(std::string_view title) {
  return kit::Block::bordered().border_type(kit::BorderType::Plain).title(kit::Line(std::string(Strings::get(title))));
}

kit::Rect main_block(std::string_view title, const kit::Rect &area, kit::Buffer &buffer) {
  const kit::Block block = popup_block(title);
  block.render(area, buffer);
  return block.inner(area);
}

kit::Rect render_hint(const kit::Rect &area, kit::Buffer &buffer, uint16_t rows_needed,
                      std::optional<std::string_view> hint) {
  if (!hint) return area;
  const size_t lines = wrapped_lines(*hint, area.width);
  // The hint is drawn only when its lines plus rows_needed stay below the height. At height 10
  // with 6 rows needed, a 3-line hint fits (9), but a 4-line one (10) is left out and the whole
  // area is returned.
  if (lines + rows_needed >= area.height) return area;
  const auto parts =
      kit::Layout::vertical({kit::Constraint::fill(1), kit::Constraint::length(static_cast<uint32_t>(lines))})
          .split(area);
  kit::Paragraph(kit::Text(std::string(*hint))).wrap(true).style(kit::fg(kit::Color::Gray)).render(parts[1], buffer);
  return parts[0];
}

kit::Rect centered_rect(uint16_t width, uint16_t height, const kit::Rect &area) {
  kit::Rect out = area;
  if (width < area.width) {
    // Width 10 in an area at x 2 of width 30 gives x 2 + 20 / 2 = 12. A size not smaller than the
    // area keeps the area's own size in that direction.
    out.x = static_cast<uint16_t>(area.x + (area.width - width) / 2);
    out.width = width;
  }
  if (height < area.height) {
    out.y = static_cast<uint16_t>(area.y + (area.height - height) / 2);
    out.height = height;
  }
  return out;
}

kit::Rect centered_rect_fixed(uint16_t width, uint16_t height, const kit::Rect &area) {
  // The cap is the area less 4, but never below 24 by 16. In an area 20 wide, width 30 is capped
  // to 24, which centered_rect then leaves at 20.
  const int max_width = std::max(static_cast<int>(area.width) - 4, 24);
  const int max_height = std::max(static_cast<int>(area.height) - 4, 16);
  return centered_rect(static_cast<uint16_t>(std::min<int>(width, max_width)),
                       static_cast<uint16_t>(std::min<int>(height, max_height)), area);
}

std::optional<std::string> file_stem(std::string_view path) {
  const auto parts = components(path);
  if (parts.empty()) return std::nullopt;
  const std::string_view name = parts.back();
  const size_t dot = name.rfind('.');
  // A leading dot belongs to the name, so ".hidden" is its own stem and has no extension, while
  // "a.tar.gz" has stem a.tar and extension gz. An empty path gives neither.
  if (dot == std::string_view::npos || dot == 0) return std::string(name);
  return std::string(name.substr(0, dot));
}

std::optional<std::string> file_extension(std::string_view path) {
  const auto parts = components(path);
  if (parts.empty()) return std::nullopt;
  const std::string_view name = parts.back();
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return std::string(name.substr(dot + 1));
}

void clear_area(const kit::Rect &area, kit::Buffer &buffer) {
  const kit::Rect inside = area.intersection(buffer.area());
  for (uint16_t y = inside.y; y < inside.bottom(); ++y) {
    for (uint16_t x = inside.x; x < inside.right(); ++x) {
      if (kit::Cell *cell = buffer.cell(x, y)) cell->reset();
    }
  }
}

size_t char_count(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) utf8_next(text, pos);
  return count;
}

}  // namespace menu::ui::utils
