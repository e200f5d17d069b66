/*
 * Formats log records and prints them to the engine console. A global filter level and an
 * installed flag decide whether write formats anything at all. write builds each record in a stack
 * buffer and falls back to a heap string sized from the length the first pass reported. No record
 * prints until init_console_logger has run. reset_for_tests clears both globals. The escaping
 * helpers turn outside text into a form that stays on one log line.
 */
#include "menu/ui/logger.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "menu/engine/ui_engine.h"

namespace menu::log {

namespace {

Level g_filter = Level::Info;  // FILTER
bool g_installed = false;

const char *level_tag(Level level) {
  switch (level) {
    case Level::Error: return "[^1ERROR";
    case Level::Warn: return "[^3WARNING";
    case Level::Debug: return "[^4DEBUG";
    case Level::Trace: return "[^6TRACE";
    case Level::Info: break;
  }
  return "";
}

// Writes prefix, message and line end into out (size bytes, NUL-terminated);
// returns the full length it needed, or -1 when the message cannot be formatted.
int build_line(char *out, size_t size, Level level, const char *target, const char *fmt, va_list args) {
  int prefix = 0;
  // Info records carry no prefix, so prefix stays 0 and the message starts at the buffer's
  // beginning.
  if (level == Level::Info) {
    if (size > 0) out[0] = '\0';
  } else {
    prefix = std::snprintf(out, size, "%s ^7%s] ", level_tag(level), target);
    if (prefix < 0) return -1;
  }
  // used is the part of the prefix that actually fit, so a cut prefix makes the message start at
  // the terminator.
  const size_t used = std::min(static_cast<size_t>(prefix), size > 0 ? size - 1 : 0);
  const int message = std::vsnprintf(out + used, size - used, fmt, args);
  if (message < 0) return -1;
  // after is where the message's terminator landed after any truncation.
  const size_t after = used + std::min(static_cast<size_t>(message), size - used - 1);
  // The line end is written only if it and the terminator both fit. The returned length counts the
  // line end but not the NUL, so the caller needs needed < size to know the whole record fit.
  if (after + 1 < size) {
    out[after] = '\n';
    out[after + 1] = '\0';
  }
  return prefix + message + 1;
}

// Appends one byte, escaped when it is a control character; quotes and backslashes too
// when the text is quoted.
void append_escaped(std::string &out, char c, bool quoted) {
  const auto byte = static_cast<unsigned char>(c);
  switch (c) {
    case '"':
    case '\\':
      if (quoted) out.push_back('\\');
      out.push_back(c);
      return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (byte < 0x20 || byte == 0x7F) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u{%x}", byte);
    out += escaped;
  } else {
    out.push_back(c);
  }
}

}  // namespace

std::string debug_text(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) append_escaped(out, c, true);
  return out + "\"";
}

std::string plain_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) append_escaped(out, c, false);
  return out;
}

Level level_for_developer(float developer) {
  long value = 0;
  // NaN maps to Info. Values beyond long's range are saturated before the cast, which truncates
  // toward zero. For example, 0.9 gives Info, 1.5 gives Debug, and -1 gives Trace.
  if (std::isnan(developer)) {
    value = 0;
  } else if (developer >= static_cast<float>(std::numeric_limits<long>::max())) {
    value = std::numeric_limits<long>::max();
  } else if (developer <= static_cast<float>(std::numeric_limits<long>::min())) {
    value = std::numeric_limits<long>::min();
  } else {
    value = static_cast<long>(developer);
  }
  if (value == 0) return Level::Info;
  if (value == 1) return Level::Debug;
  return Level::Trace;
}

Level max_level() { return g_filter; }
void set_max_level(Level level) { g_filter = level; }

void init_console_logger() {
  const Level level = level_for_developer(UiEngine::get().get_cvar_float("developer"));
  g_filter = level;
  // A second call prints an error, but it still updates the filter and stays installed.
  if (g_installed) {
    UiEngine::get().con_print("[^1Error^7] Failed initialize console logger");
  }
  g_installed = true;
}

void reset_for_tests() {
  g_installed = false;
  g_filter = Level::Info;
}

void write(Level level, const char *target, const char *fmt, ...) {
  // Disabled records return before any formatting happens.
  if (!g_installed || !enabled(level)) return;
  // Lines up to 8191 bytes are built without touching the heap.
  char line[8192];
  va_list args;
  va_start(args, fmt);
  va_list again;
  // The first formatting consumes args, so the copy is kept for a second pass into a larger
  // buffer.
  va_copy(again, args);
  const int needed = build_line(line, sizeof line, level, target, fmt, args);
  va_end(args);
  if (needed < 0) {
    va_end(again);
    UiEngine::get().con_print("[^1Error^7] Failed to format log message");
    return;
  }
  // needed < 8192 means the record, its line end and its NUL all fit in the stack buffer.
  if (static_cast<size_t>(needed) < sizeof line) {
    va_end(again);
    UiEngine::get().con_print(line);
    return;
  }
  // The heap size starts at 16384 and doubles until it exceeds needed. For example, needed 20000
  // gives a size of 32768.
  size_t size = 16384;
  while (size <= static_cast<size_t>(needed)) size *= 2;
  std::string big(size, '\0');
  build_line(big.data(), size, level, target, fmt, again);
  va_end(again);
  UiEngine::get().con_print(big.c_str());
}

}  // namespace menu::log
