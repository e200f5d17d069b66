// Quoting of a text placed inside the double quotes of a console command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace menu {

class EscapeCommand {
 public:
  EscapeCommand(std::string_view text, bool scripting) : text_(text), scripting_(scripting) {}

  // A text with a control character (below 0x20, or 0x7F) never goes into a command: a
  // line feed would end the command early and a NUL would cut it.
  bool valid() const;
  // A backslash before every '"' and every '\'; with command scripting on, every '$'
  // doubled. Without the backslash's own escape, a text ending in one would escape the
  // closing quote.
  std::string to_string() const;
  // The escaped text between double quotes; none when the text is not valid.
  std::optional<std::string> quoted() const;

 private:
  std::string_view text_;
  bool scripting_;
};

// Reads cmd_scripting once, now.
EscapeCommand escape_command(std::string_view text);

}  // namespace menu
