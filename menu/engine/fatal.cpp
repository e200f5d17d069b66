/*
 * Reports a fatal message with its source location on standard error and aborts.
 */
#include "menu/engine/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace menu {

void fatal_stop(std::string_view message, const char *file, int line) {
  std::fprintf(stderr, "menu: %.*s (%s:%d)\n", static_cast<int>(message.size()), message.data(), file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace menu
