/*
 * Lowercases UTF-8 text and trims Unicode white space with tables from the included file.
 */
#include "menu/engine/text_case.h"

#include <algorithm>
#include <cstdint>

#include "menu/engine/utf8.h"

namespace menu {

namespace {

struct CaseMapping {
  uint32_t from;
  uint32_t to;
};

struct SpecialLower {
  uint32_t from;
  uint32_t to[3];
  uint32_t count;
};

struct CodeRange {
  uint32_t first;
  uint32_t last;
};

#include "menu/engine/unicode_case_table.inc"

// The character before pos and its start; pos must be past at least one byte.
char32_t utf8_before(std::string_view text, size_t &pos) {
  // Steps back over at most three continuation bytes. If decoding from there does not end exactly
  // at pos, only the last byte is taken, as a replacement character.
  size_t start = pos - 1;
  // Step back over at most three continuation bytes to the lead byte.
  while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  size_t at = start;
  const char32_t c = utf8_next(text, at);
  if (at != pos) {
    // Not one whole sequence: the last byte alone stands for an invalid character.
    pos -= 1;
    return kReplacementChar;
  }
  pos = start;
  return c;
}

}  // namespace

std::string to_lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    // ASCII bytes are folded directly without decoding.
    if (byte < 0x80) {
      out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : static_cast<char>(byte));
      ++pos;
      continue;
    }
    const char32_t c = utf8_next(text, pos);
    // Both lookups rely on lower_bound, so the tables must be sorted by their source character. A
    // special mapping is checked first and can write up to three characters; a character that
    // neither table has is kept as it is.
    const auto special = std::lower_bound(std::begin(kSpecialLower), std::end(kSpecialLower), c,
                                          [](const SpecialLower &m, char32_t v) { return m.from < v; });
    if (special != std::end(kSpecialLower) && special->from == c) {
      for (uint32_t i = 0; i < special->count; ++i) utf8_append(out, special->to[i]);
      continue;
    }
    const auto found = std::lower_bound(std::begin(kLower), std::end(kLower), c,
                                        [](const CaseMapping &m, char32_t v) { return m.from < v; });
    utf8_append(out, found != std::end(kLower) && found->from == c ? found->to : c);
  }
  return out;
}

bool is_white_space(char32_t c) {
  // A linear scan over inclusive ranges.
  return std::any_of(std::begin(kWhiteSpace), std::end(kWhiteSpace),
                     [c](const CodeRange &r) { return c >= r.first && c <= r.last; });
}

std::string_view trim_white_space(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t next = start;
    if (!is_white_space(utf8_next(text, next))) break;
    start = next;
  }
  size_t end = text.size();
  while (end > start) {
    size_t before = end;
    // Trimming from the back stops at start, so a text that is all white space comes out empty.
    if (!is_white_space(utf8_before(text, before))) break;
    end = before;
  }
  return text.substr(start, end - start);
}

}  // namespace menu
