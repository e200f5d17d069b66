/*
 * Decodes and encodes UTF-8 without ever failing: each malformed sequence becomes U+FFFD.
 * utf8_next decodes one character at a time, and both utf8_valid and utf8_lossy call it in a loop
 * until the end of the text; lossy then re-encodes each result with utf8_append.
 */
#include "menu/engine/utf8.h"

#include <cstdint>

namespace menu {

char32_t utf8_next(std::string_view text, size_t &pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t b0 = byte(pos);
  // ASCII is one byte and needs no further checks.
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  size_t need;
  char32_t c;
  char32_t min;
  // Lead bytes C0, C1, F5 to FF and stray continuation bytes fall to the else branch and use up
  // exactly one byte.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, c = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, c = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }
  size_t i = pos + 1;
  for (size_t k = 0; k < need; ++k, ++i) {
    // For "\xE2\x82A" this returns U+FFFD with pos at 'A', so 'A' is decoded next.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
      // The bytes read so far form one invalid sequence.
      pos = i;
      return kReplacementChar;
    }
    c = (c << 6) | (byte(i) & 0x3F);
    // Reject overlong forms, surrogates and values past U+10FFFF as early as the
    // second byte, so that the bad sequence ends there.
    if (k == 0) {
      const char32_t partial = c << (6 * (need - 1));
      const char32_t top = partial | ((1u << (6 * (need - 1))) - 1);
      // For E0 80, partial is 0 and top is 63, below 0x800, so the form is overlong. For ED A0, c
      // is 0x360 and partial is 0xD800, a surrogate.
      if (top < min || partial > 0x10FFFF || (partial >= 0xD800 && partial <= 0xDFFF)) {
        pos = i;
        return kReplacementChar;
      }
    }
  }
  pos = i;
  return c;
}

void utf8_append(std::string &out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool utf8_valid(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    if (utf8_next(text, pos) == kReplacementChar) {
      // A genuine U+FFFD is three bytes EF BF BD.
      if (text.substr(start, pos - start) != "\xEF\xBF\xBD") return false;
    }
  }
  return true;
}

std::string utf8_lossy(std::string_view text) {
  std::string out;
  // The output can grow past this, since each bad byte becomes three bytes of U+FFFD.
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) utf8_append(out, utf8_next(text, pos));
  return out;
}

}  // namespace menu
