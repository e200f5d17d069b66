/*
 * Moves text between the menu and the engine. CStrThin reads a borrowed string, Cursor appends to
 * a fixed buffer and keeps its terminator, and CStrTemp makes NUL-terminated copies, inline up to
 * 2047 bytes and otherwise on the heap.
 */
#include "menu/engine/cstr.h"

#include <cstdio>

#include "menu/engine/fatal.h"
#include "menu/engine/utf8.h"

namespace menu {

bool CStrThin::eq_ignore_ascii_case(std::string_view other) const {
  const std::string_view mine = bytes();
  if (mine.size() != other.size()) return false;
  for (size_t i = 0; i < mine.size(); ++i) {
    // Only ASCII letters are folded; every other byte must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(mine[i]) != lower(other[i])) return false;
  }
  return true;
}

std::optional<std::string_view> CStrThin::to_str() const {
  if (!utf8_valid(bytes())) return std::nullopt;
  return bytes();
}

std::string CStrThin::display() const { return utf8_lossy(bytes()); }

Cursor::Cursor(char *buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {
  // The buffer is a valid empty string from the start. With capacity 0 nothing is written and
  // every write fails.
  if (capacity_ > 0) buffer_[0] = '\0';
}

bool Cursor::write(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return false;
  // Keeps one byte for the terminator: with capacity 8 and 3 bytes written, at most 4 more fit.
  if (pos_ + text.size() >= capacity_) return false;
  std::memcpy(buffer_ + pos_, text.data(), text.size());
  pos_ += text.size();
  buffer_[pos_] = '\0';
  return true;
}

bool Cursor::write_char(char32_t c) {
  std::string encoded;
  // Encodes first and writes the whole sequence or none of it.
  utf8_append(encoded, c);
  return write(encoded);
}

CStrTemp CStrTemp::from(std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) {
    char message[96];
    std::snprintf(message, sizeof message, "text for the engine holds a NUL byte at position %zu", nul);
    MENU_FATAL(message);
  }
  CStrTemp out;
  // Fewer than 2048 bytes fit inline together with their terminator.
  if (text.size() < kInline) {
    std::memcpy(out.inline_, text.data(), text.size());
    out.inline_[text.size()] = '\0';
  } else {
    out.heap_.assign(text.begin(), text.end());
    out.heap_.push_back('\0');
  }
  return out;
}

CStrTemp CStrTemp::format(const char *fmt, ...) {
  CStrTemp out;
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  // vsnprintf consumes args and answers the full length needed, so a second copy of the list is
  // kept for a longer retry.
  const int length = std::vsnprintf(out.inline_, kInline, fmt, args);
  va_end(args);
  if (length < 0) {
    out.inline_[0] = '\0';
  } else if (static_cast<size_t>(length) >= kInline) {
    // Too long for the inline buffer: the heap buffer starts at 4096 bytes and grows.
    size_t size = 4096;
    while (size <= static_cast<size_t>(length)) size *= 2;
    out.heap_.resize(size);
    std::vsnprintf(out.heap_.data(), size, fmt, again);
  }
  va_end(again);
  return out;
}

}  // namespace menu
