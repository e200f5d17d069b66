/*
 * Splits console text at colour codes, a '^' followed by any digit. trim_start_color strips a run
 * of leading codes and keeps the last one, ColorIter repeats this to hand out (code, text) pairs,
 * and trim_color joins the pairs' text.
 */
#include "menu/engine/color.h"

namespace menu::color {

namespace {

// Accepts any digit 0 to 9, while try_from accepts only 0 to 7.
bool is_code_at(std::string_view text, size_t i) {
  return i + 1 < text.size() && text[i] == '^' && text[i + 1] >= '0' && text[i + 1] <= '9';
}

// The position of the next colour code, or the end.
size_t next_code(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (is_code_at(text, i)) return i;
  }
  return text.size();
}

}  // namespace

std::optional<int> try_from(std::string_view text) {
  if (text.size() != 2 || text[0] != '^' || text[1] < '0' || text[1] > '7') return std::nullopt;
  return text[1] - '0';
}

std::pair<std::optional<char>, std::string_view> trim_start_color(std::string_view text) {
  std::optional<char> last;
  // Consecutive codes collapse: "^1^2abc" gives '2' and "abc".
  while (is_code_at(text, 0)) {
    last = text[1];
    text.remove_prefix(2);
  }
  return {last, text};
}

bool ColorIter::next(std::optional<char> &code, std::string_view &segment) {
  auto [last, rest] = trim_start_color(rest_);
  if (rest.empty() && !last) {
    rest_ = rest;
    return false;
  }
  const size_t end = next_code(rest);
  code = last;
  segment = rest.substr(0, end);
  rest_ = rest.substr(end);
  // A trailing code still yields one pair: "ab^3" gives (none, "ab"), then ('3', ""), then false.
  if (segment.empty() && rest_.empty()) return last.has_value();
  return true;
}

std::string trim_color(std::string_view text) {
  const std::string_view rest = trim_start_color(text).second;
  // Without any '^' left, no code can remain, and the text is copied whole.
  if (rest.find('^') == std::string_view::npos) return std::string(rest);
  std::string out;
  ColorIter iter(rest);
  std::optional<char> code;
  std::string_view segment;
  while (iter.next(code, segment)) out.append(segment);
  return out;
}

}  // namespace menu::color
