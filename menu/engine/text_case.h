// Lower case and white space of Unicode text, for sort keys and trimmed names.
#pragma once

#include <string>
#include <string_view>

namespace menu {

// The text with every character replaced by its Unicode lower case (which may be longer
// than the character); invalid UTF-8 shows as U+FFFD.
std::string to_lower(std::string_view text);

bool is_white_space(char32_t c);

// The text without Unicode white space at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace menu
