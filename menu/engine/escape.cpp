/*
 * Escapes a text for a double-quoted console argument. Whether '$' is doubled depends on
 * cmd_scripting, read once when escape_command creates the object.
 */
#include "menu/engine/escape.h"

#include <algorithm>

#include "menu/engine/ui_engine.h"

namespace menu {

bool EscapeCommand::valid() const {
  return std::none_of(text_.begin(), text_.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

std::string EscapeCommand::to_string() const {
  std::string out;
  out.reserve(text_.size() + 8);
  for (const char c : text_) {
    if (c == '"' || c == '\\') out.push_back('\\');
    if (c == '$' && scripting_) out.push_back('$');
    out.push_back(c);
  }
  return out;
}

std::optional<std::string> EscapeCommand::quoted() const {
  if (!valid()) return std::nullopt;
  return "\"" + to_string() + "\"";
}

EscapeCommand escape_command(std::string_view text) {
  // Any non-zero value of cmd_scripting turns the '$' doubling on.
  return EscapeCommand(text, UiEngine::get().get_cvar_float("cmd_scripting") != 0.0f);
}

}  // namespace menu
