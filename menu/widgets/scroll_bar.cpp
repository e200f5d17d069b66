/*
 * Draws the bar with the kit's scrollbar. The track and both ends share the track style, and only
 * the thumb gets its own style.
 */
#include "menu/widgets/scroll_bar.h"

#include "menu/term/kit/scrollbar.h"

namespace menu::widgets {

void render_scroll_bar(const kit::Rect &area, kit::Buffer &buffer, size_t content, size_t position,
                       const kit::Style &track, const kit::Style &thumb) {
  kit::Scrollbar()
      .symbols("│", "║", "↑", "↓")
      .track_style(track)
      .begin_style(track)
      .end_style(track)
      .thumb_style(thumb)
      .render(area, buffer, kit::ScrollbarState{content, position, 0});
}

}  // namespace menu::widgets
