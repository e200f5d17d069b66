// UTF-8 decoding with invalid sequences shown as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace menu {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the character at text[pos], advancing pos past it. An invalid or
// truncated sequence yields U+FFFD and advances by the bytes that belong to it.
char32_t utf8_next(std::string_view text, size_t &pos);

// Appends the UTF-8 form of a character.
void utf8_append(std::string &out, char32_t c);

// True when the text is valid UTF-8.
bool utf8_valid(std::string_view text);

// The text with every invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view text);

}  // namespace menu
