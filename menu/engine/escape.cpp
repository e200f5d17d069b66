#include "menu/engine/escape.h"

#include "menu/engine/ui_engine.h"

namespace menu {

std::string EscapeCommand::to_string() const {
  std::string out;
  out.reserve(text_.size() + 8);
  for (const char c : text_) {
    if (c == '"') out.push_back('\\');
    if (c == '$' && scripting_) out.push_back('$');
    out.push_back(c);
  }
  return out;
}

EscapeCommand escape_command(std::string_view text) {
  return EscapeCommand(text, UiEngine::get().get_cvar_float("cmd_scripting") != 0.0f);
}

}  // namespace menu
