// The menu's vertical scroll bar, as lists, tables and settings lists draw it: track "│",
// thumb "║", ends "↑" and "↓" in the rightmost column of the area, from the number of
// positions there are to scroll to (nothing is drawn at 0) and the position.
#pragma once

#include <cstddef>

#include "menu/term/kit/buffer.h"

namespace menu::widgets {

void render_scroll_bar(const kit::Rect &area, kit::Buffer &buffer, size_t content, size_t position,
                       const kit::Style &track, const kit::Style &thumb);

}  // namespace menu::widgets
