// Quoting of a text placed inside the double quotes of a console command.
#pragma once

#include <string>
#include <string_view>

namespace menu {

class EscapeCommand {
 public:
  EscapeCommand(std::string_view text, bool scripting) : text_(text), scripting_(scripting) {}
  // A backslash before every '"'; with command scripting on, every '$' doubled.
  std::string to_string() const;

 private:
  std::string_view text_;
  bool scripting_;
};

// Reads cmd_scripting once, now.
EscapeCommand escape_command(std::string_view text);

}  // namespace menu
