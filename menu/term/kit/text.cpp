/*
 * Measures and renders styled text. A span's width is the display width of its content, a line's
 * width is the sum of its spans' widths, and a text's width is that of its widest line.
 * Line::render uses the width to indent aligned lines, then writes spans until the columns run
 * out. Text's string constructor splits the string into one line per line end.
 */
#include "menu/term/kit/text.h"

#include <algorithm>

#include "menu/term/kit/unicode.h"

namespace menu::kit {

size_t Span::width() const { return str_width(content); }

size_t Line::width() const {
  size_t w = 0;
  for (const Span &s : spans) w += s.width();
  return w;
}

void Line::render(const Rect &area, Buffer &buffer, Alignment fallback) const {
  if (area.empty()) return;
  const Rect row{area.x, area.y, area.width, 1};
  buffer.set_style(row, style);
  const size_t w = width();
  size_t indent = 0;
  const Alignment align = alignment.value_or(fallback);
  // An indent is added only when the line is narrower than the area. For example, a 4-wide line in
  // 10 columns is indented 3 when centred and 6 when right-aligned.
  if (w < area.width) {
    if (align == Alignment::Center) indent = (area.width - w) / 2;
    if (align == Alignment::Right) indent = area.width - w;
  }
  uint16_t x = static_cast<uint16_t>(area.x + indent);
  size_t remaining = area.width - indent;
  for (const Span &span : spans) {
    const uint16_t end = buffer.set_stringn(x, area.y, span.content, remaining, style.patch(span.style));
    // The columns the span used are taken from the budget, with no wrap below zero. The loop stops
    // once no columns remain.
    remaining -= std::min<size_t>(remaining, end - x);
    x = end;
    if (remaining == 0) break;
  }
}

Text::Text(std::string text, Style s) {
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    // A trailing line end yields a final empty line, and an empty string yields one empty line.
    lines.emplace_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start), s);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

size_t Text::width() const {
  size_t w = 0;
  for (const Line &l : lines) w = std::max(w, l.width());
  return w;
}

}  // namespace menu::kit
