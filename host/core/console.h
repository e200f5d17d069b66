// Console capture: every line a library prints through the engine lands here, colour codes
// and all, so that scenarios and tests can read it back exactly as the player would see it.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Console {
 public:
  // Appends formatted text. Text may arrive in pieces: a line is complete at its "\n".
  void Print(std::string_view text);
  void VPrintf(const char *format, va_list args);
  void Printf(const char *format, ...) __attribute__((format(printf, 2, 3)));

  // Lines that Con_DPrintf and Con_Reportf print appear only in developer mode, as the
  // engine shows them; the caller passes the current developer level.
  void DeveloperVPrintf(int developer, const char *format, va_list args);

  // Complete lines, followed by the unterminated tail when there is one.
  std::vector<std::string> Lines() const;
  // Everything printed, line ends included.
  std::string Text() const;
  bool Contains(std::string_view text) const;
  void Clear();

 private:
  std::vector<std::string> lines_;
  std::string partial_;
};

// printf into a std::string, any length; a null format gives an empty text.
std::string VFormat(const char *format, va_list args);
std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
// A 3-vector as scenarios write it, "[x y z]", with -0 shown as 0 so that a sign the
// arithmetic left on a zero does not change a line; "null" for no vector.
std::string FormatVector(const float *v);

}  // namespace host
