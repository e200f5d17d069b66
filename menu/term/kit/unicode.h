// Display width of characters and the grouping of a base character with the marks
// that join it (the cluster that fills one cell).
#pragma once

#include <cstddef>
#include <string_view>

namespace menu::kit {

// 0 for combining marks, format and control characters; 2 for East Asian wide and
// full-width characters; 1 otherwise.
int char_width(char32_t c);

// Splits off the next cluster: a character followed by every zero-width character
// (and the character after a zero-width joiner). Returns false at the end.
bool next_grapheme(std::string_view text, size_t &pos, std::string_view &grapheme);

// Width of a cluster: the width of its first character.
int grapheme_width(std::string_view grapheme);

// Width of a text: the sum of its clusters' widths.
size_t str_width(std::string_view text);

}  // namespace menu::kit
