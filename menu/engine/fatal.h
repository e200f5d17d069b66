// Fatal stops: a broken engine contract ends the whole process at once.
#pragma once

#include <string_view>

namespace menu {

// Writes the message with its source location to standard error and aborts:
// nothing is unwound and nothing returns to the engine.
[[noreturn]] void fatal_stop(std::string_view message, const char *file, int line);

}  // namespace menu

#define MENU_FATAL(message) ::menu::fatal_stop((message), __FILE__, __LINE__)
