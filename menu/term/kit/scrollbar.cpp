/*
 * Draws a vertical scroll bar in the rightmost column of the part of the area that lies inside the
 * buffer. It puts optional arrow cells at both ends and a track whose thumb shows where the
 * viewport sits in the content and how much of it the viewport covers, scaled from the
 * ScrollbarState.
 */
#include "menu/term/kit/scrollbar.h"

#include <algorithm>
#include <cmath>

namespace menu::kit {

void Scrollbar::render(const Rect &given, Buffer &buffer, const ScrollbarState &state) const {
  const Rect area = given.intersection(buffer.area());
  if (area.empty() || state.content_length == 0) return;
  const uint16_t x = static_cast<uint16_t>(area.right() - 1);
  // Arrows take the top and bottom cells only when there are at least three rows, so the track
  // always keeps at least one row.
  const bool arrows = !begin_.empty() && area.height >= 3;
  const uint16_t track_top = static_cast<uint16_t>(area.y + (arrows ? 1 : 0));
  const size_t track = area.height - (arrows ? 2 : 0);

  const size_t viewport = state.viewport_length ? state.viewport_length : area.height;
  const size_t max_position = state.content_length - 1;
  const size_t start = std::min(state.position, max_position);
  const double span = static_cast<double>(max_position + viewport);
  // The thumb covers start to start + viewport on a scale of max_position + viewport. For example,
  // content 11, position 5, viewport 10 and a track of 10 give a span of 20, so the thumb runs
  // from lround(2.5)=3 to lround(7.5)=8.
  size_t thumb_start = static_cast<size_t>(std::lround(start * track / span));
  size_t thumb_end = static_cast<size_t>(std::lround((start + viewport) * track / span));
  thumb_start = std::min(thumb_start, track > 0 ? track - 1 : 0);
  // thumb_start is at most track - 1, so the clamp's lower bound never passes its upper bound. The
  // thumb always fills at least one cell.
  thumb_end = std::clamp(thumb_end, thumb_start + 1, track);

  auto put = [&](uint16_t y, const std::string &symbol, const Style &style) {
    if (Cell *c = buffer.cell(x, y)) {
      c->symbol = symbol;
      c->set_style(style);
    }
  };
  if (arrows) {
    put(area.y, begin_, begin_style_);
    put(static_cast<uint16_t>(area.bottom() - 1), end_, end_style_);
  }
  for (size_t i = 0; i < track; ++i) {
    const bool in_thumb = i >= thumb_start && i < thumb_end;
    put(static_cast<uint16_t>(track_top + i), in_thumb ? thumb_ : track_, in_thumb ? thumb_style_ : track_style_);
  }
}

}  // namespace menu::kit
