/*
 * Sizes and draws the popup. measure gives the width that the constructor stores. render centres a
 * frame of that width and of two rows more than the list's items, clears the inside, then draws
 * the frame and the list into it.
 */
#include "menu/widgets/list_popup.h"

#include <algorithm>

#include "menu/ui/utils.h"

namespace menu::widgets {

namespace {

// Strips leading and trailing whitespace, so "  Save \n" gives "Save"; an empty or all-blank view
// gives an empty view.
std::string_view trim(std::string_view text) {
  const char *blanks = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

uint16_t ListPopup::measure() const {
  size_t widest = ui::utils::char_count(title);
  for (const std::string &label : list.items) widest = std::max(widest, ui::utils::char_count(trim(label)));
  // For example, title "Map" (3) with labels " Easy " and "Medium" gives 6 + 4 = 10; the sum is
  // capped at 65535 so it fits in uint16_t.
  return static_cast<uint16_t>(std::min<size_t>(widest + 4, 65535));
}

void ListPopup::render(const kit::Rect &area, kit::Buffer &buffer) {
  // For example, three items give a five-row popup.
  const size_t rows = std::min<size_t>(list.items.size() + 2, 65535);
  const kit::Rect rect = ui::utils::centered_rect_fixed(width, static_cast<uint16_t>(rows), area);
  const kit::Block block = ui::utils::popup_block(title);
  const kit::Rect inner = block.inner(rect);
  ui::utils::clear_area(inner, buffer);
  block.render(rect, buffer);
  list.render(inner, buffer);
}

}  // namespace menu::widgets
