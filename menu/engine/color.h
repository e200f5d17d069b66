// Console colour codes: '^' followed by one ASCII digit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace menu::color {

// "^0" to "^7" give the colour index; anything else gives none.
std::optional<int> try_from(std::string_view text);

// Skips every colour code (any digit) at the start; returns the last code skipped
// (its digit) and the rest of the text.
std::pair<std::optional<char>, std::string_view> trim_start_color(std::string_view text);

// Walks a text as (colour code, segment) pairs.
class ColorIter {
 public:
  explicit ColorIter(std::string_view text) : rest_(text) {}
  // False when nothing is left.
  bool next(std::optional<char> &code, std::string_view &segment);

 private:
  std::string_view rest_;
};

// The text without any colour code; a '^' not followed by a digit stays.
std::string trim_color(std::string_view text);

}  // namespace menu::color
