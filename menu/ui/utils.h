// Layout helpers every screen uses: the titled blocks, the hint under a list, centred
// rectangles, and the parts of a '/'-separated path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "menu/term/kit/block.h"
#include "menu/term/kit/buffer.h"

namespace menu::ui::utils {

// A block with single-line borders and the localised title in the top border,
// rendered; returns the area inside the border.
kit::Rect main_block(std::string_view title, const kit::Rect &area, kit::Buffer &buffer);
// The same block, unrendered, for a popup to render.
kit::Block popup_block(std::string_view title);

// With a hint that fits below rows_needed, draws it wrapped in gray at the bottom of
// the area and returns the part above it; otherwise returns the whole area.
kit::Rect render_hint(const kit::Rect &area, kit::Buffer &buffer, uint16_t rows_needed,
                      std::optional<std::string_view> hint);

// A rectangle of the size centred in the area; a dimension not smaller than the
// area's keeps the area's.
kit::Rect centered_rect(uint16_t width, uint16_t height, const kit::Rect &area);
// Centred, with the width at most max(area width - 4, 24) and the height at most
// max(area height - 4, 16).
kit::Rect centered_rect_fixed(uint16_t width, uint16_t height, const kit::Rect &area);

std::optional<std::string> file_stem(std::string_view path);
std::optional<std::string> file_extension(std::string_view path);

// Resets every cell of the area that lies in the buffer to the blank default, so that
// nothing below a popup shows through.
void clear_area(const kit::Rect &area, kit::Buffer &buffer);

// Number of characters (code points) of a UTF-8 text.
size_t char_count(std::string_view text);

}  // namespace menu::ui::utils
