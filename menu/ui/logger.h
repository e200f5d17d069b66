// The menu's log records go to the engine console, coloured by level. The level
// follows the console variable developer: 0 information, 1 debug, anything else trace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace menu::log {

enum class Level : uint8_t { Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// Reads developer, installs the console logger and sets the global maximum.
void init_console_logger();

// The chosen level for a developer value.
Level level_for_developer(float developer);

Level max_level();
void set_max_level(Level level);
inline bool enabled(Level level) { return static_cast<uint8_t>(level) <= static_cast<uint8_t>(max_level()); }

// Formats one record and prints it. The format is always the menu's own text;
// outside texts go in as "%s" arguments.
void write(Level level, const char *target, const char *fmt, ...) __attribute__((format(printf, 3, 4)));

// A text in its debug form, "{:?}": in double quotes, with quotes, backslashes and
// control characters escaped, so that an outside text cannot break a log line.
std::string debug_text(std::string_view text);
// A text from outside in its plain form, "{}", with control characters escaped as in the
// debug form, so that it cannot end the log line or start a forged one.
std::string plain_text(std::string_view text);

// Forgets the installed logger (tests run several menus in one process).
void reset_for_tests();

}  // namespace menu::log

#define MENU_LOG(level, target, ...)                                                 \
  do {                                                                               \
    if (::menu::log::enabled(level)) ::menu::log::write(level, target, __VA_ARGS__); \
  } while (0)
#define LOG_ERROR(target, ...) MENU_LOG(::menu::log::Level::Error, target, __VA_ARGS__)
#define LOG_WARN(target, ...) MENU_LOG(::menu::log::Level::Warn, target, __VA_ARGS__)
#define LOG_INFO(target, ...) MENU_LOG(::menu::log::Level::Info, target, __VA_ARGS__)
#define LOG_DEBUG(target, ...) MENU_LOG(::menu::log::Level::Debug, target, __VA_ARGS__)
#define LOG_TRACE(target, ...) MENU_LOG(::menu::log::Level::Trace, target, __VA_ARGS__)
