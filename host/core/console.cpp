/*
 * Formats printf-style text into strings and collects console output. Print splits incoming text
 * at line feeds into complete lines plus a pending partial line, so pieces from several calls join
 * into one line. The readers Lines, Text and Contains include that partial tail.
 */
#include "host/core/console.h"

#include <cstdio>

namespace host {

std::string VFormat(const char *format, va_list args) {
  if (format == nullptr) return {};
  char small[512];
  va_list copy;
  va_copy(copy, args);
  // The first try uses a 512-byte stack buffer. vsnprintf returns the full length needed, so a
  // longer result, say 600 characters, is formatted again into a heap string of n + 1 bytes. The
  // va_list is copied for each pass because a va_list can be consumed only once.
  const int n = std::vsnprintf(small, sizeof(small), format, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof(small)) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  va_copy(copy, args);
  std::vsnprintf(out.data(), out.size(), format, copy);
  va_end(copy);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Format(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = VFormat(format, args);
  va_end(args);
  return out;
}

std::string FormatVector(const float *v) {
  if (v == nullptr) return "null";
  // Adding 0.0f turns -0.0 into +0.0, so "%g" prints 0 rather than -0.
  return Format("[%g %g %g]", v[0] + 0.0f, v[1] + 0.0f, v[2] + 0.0f);
}

void Console::Print(std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      // A bare "\n" still pushes an empty line. Clearing after the move leaves partial_ empty
      // whatever state the move left it in.
      lines_.push_back(std::move(partial_));
      partial_.clear();
    } else {
      partial_.push_back(c);
    }
  }
}

void Console::VPrintf(const char *format, va_list args) { Print(VFormat(format, args)); }

void Console::Printf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  VPrintf(format, args);
  va_end(args);
}

void Console::DeveloperVPrintf(int developer, const char *format, va_list args) {
  if (developer != 0) VPrintf(format, args);
}

std::vector<std::string> Console::Lines() const {
  std::vector<std::string> out = lines_;
  if (!partial_.empty()) out.push_back(partial_);
  return out;
}

std::string Console::Text() const {
  std::string out;
  for (const std::string &line : lines_) out += line + "\n";
  return out + partial_;
}

bool Console::Contains(std::string_view text) const {
  for (const std::string &line : Lines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

void Console::Clear() {
  lines_.clear();
  partial_.clear();
}

}  // namespace host
