// How texts cross to and from the engine: borrowed engine texts, fixed buffers,
// and temporary NUL-terminated copies made for one engine call.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace menu {

// A borrowed NUL-terminated byte string (usually the engine's).
class CStrThin {
 public:
  explicit CStrThin(const char *text) : text_(text ? text : "") {}

  std::string_view bytes() const { return text_; }
  const char *c_str() const { return text_; }
  bool operator==(const CStrThin &other) const { return bytes() == other.bytes(); }
  bool eq_ignore_ascii_case(std::string_view other) const;
  // The text when it is valid UTF-8.
  std::optional<std::string_view> to_str() const;
  // Decoded for display, each invalid sequence shown as U+FFFD.
  std::string display() const;
  std::string to_owned() const { return std::string(text_); }

 private:
  const char *text_;
};

// A text field of an engine record: up to its first NUL, or the whole field when it holds
// none, so that a record the engine filled to the brim is never read past its field.
template <size_t N>
std::string_view field_text(const char (&text)[N]) {
  return std::string_view(text, strnlen(text, N));
}

// Appends text to a fixed byte buffer and keeps it NUL-terminated.
class Cursor {
 public:
  Cursor(char *buffer, size_t capacity);

  // Fails, leaving the buffer unchanged, when the text holds a NUL byte or
  // leaves no room for the terminator.
  bool write(std::string_view text);
  bool write_char(char32_t c);
  size_t position() const { return pos_; }

 private:
  char *buffer_;
  size_t capacity_;
  size_t pos_ = 0;
};

// A fixed buffer of N bytes holding one NUL-terminated string.
template <size_t N>
class CStrArray {
 public:
  CStrArray() { data_[0] = '\0'; }

  char *data() { return data_; }
  const char *c_str() const { return data_; }
  static constexpr size_t capacity() { return N; }
  std::string_view bytes() const { return std::string_view(data_, strnlen(data_, N)); }
  std::string display() const { return CStrThin(data_).display(); }
  Cursor cursor() {
    data_[0] = '\0';
    return Cursor(data_, N);
  }

 private:
  char data_[N];
};

// A temporary NUL-terminated copy for one engine call. Texts up to 2047 bytes stay
// in the inline buffer; longer ones go to the heap.
class CStrTemp {
 public:
  static constexpr size_t kInline = 2048;

  CStrTemp() { inline_[0] = '\0'; }
  CStrTemp(const CStrTemp &) = delete;
  CStrTemp &operator=(const CStrTemp &) = delete;
  CStrTemp(CStrTemp &&) = default;

  // A copy of the text; an interior NUL byte is a fatal stop.
  static CStrTemp from(std::string_view text);
  // printf-style formatting; the format is always the menu's own.
  static CStrTemp format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

  const char *c_str() const { return heap_.empty() ? inline_ : heap_.data(); }
  bool is_inline() const { return heap_.empty(); }
  size_t size() const { return std::strlen(c_str()); }

 private:
  char inline_[kInline];
  std::vector<char> heap_;
};

}  // namespace menu
