/*
 * Computes terminal display widths. char_width classifies a code point, first by quick ranges and
 * then by the sorted range tables. next_grapheme groups a character with the zero-width characters
 * that follow it and with any character after a joiner. str_width adds up the width of each
 * cluster's first character, so marks inside a cluster add nothing.
 */
#include "menu/term/kit/unicode.h"

#include <algorithm>
#include <cstdint>

#include "menu/engine/utf8.h"

namespace menu::kit {

namespace {

struct CodeRange {
  uint32_t first;
  uint32_t last;
};

#include "menu/term/unicode_width_table.inc"

// The binary search finds the first range that starts after c; only the range before it can hold
// c. This needs the table sorted by first, with ranges that do not overlap.
template <size_t N>
bool in_table(const CodeRange (&table)[N], char32_t c) {
  const auto *end = table + N;
  const auto *it = std::upper_bound(table, end, static_cast<uint32_t>(c),
                                    [](uint32_t value, const CodeRange &r) { return value < r.first; });
  if (it == table) return false;
  --it;
  return c >= it->first && c <= it->last;
}

constexpr char32_t kZeroWidthJoiner = 0x200D;

}  // namespace

int char_width(char32_t c) {
  // C0 controls, DEL and C1 controls are width 0.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
  if (c < 0x300) return 1;  // Latin and its extensions, quick path
  if (in_table(kZeroWidth, c)) return 0;
  if (in_table(kWideWidth, c)) return 2;
  return 1;
}

bool next_grapheme(std::string_view text, size_t &pos, std::string_view &grapheme) {
  if (pos >= text.size()) return false;
  const size_t start = pos;
  char32_t previous = utf8_next(text, pos);
  while (pos < text.size()) {
    size_t look = pos;
    const char32_t c = utf8_next(text, look);
    // Controls are width 0 but never join a cluster, so each one starts its own. A joiner pulls in
    // the next character whatever its width.
    const bool joins =
        previous == kZeroWidthJoiner || (c >= 0x20 && char_width(c) == 0 && c != 0x7F && !(c >= 0x80 && c < 0xA0));
    if (!joins) break;
    previous = c;
    pos = look;
  }
  grapheme = text.substr(start, pos - start);
  return true;
}

int grapheme_width(std::string_view grapheme) {
  if (grapheme.empty()) return 0;
  size_t pos = 0;
  return char_width(utf8_next(grapheme, pos));
}

size_t str_width(std::string_view text) {
  size_t width = 0;
  size_t pos = 0;
  std::string_view g;
  while (next_grapheme(text, pos, g)) width += static_cast<size_t>(grapheme_width(g));
  return width;
}

}  // namespace menu::kit
