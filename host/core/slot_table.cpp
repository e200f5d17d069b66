/*
 * Holds the slot kit's two out-of-line helpers: a linear name search that returns the first
 * matching position, and the abort used when a slot is served twice.
 */
#include "host/core/slot_table.h"

#include <cstdio>
#include <cstdlib>

namespace host {

int FindSlotName(const char *const *names, size_t count, std::string_view name) {
  for (size_t i = 0; i < count; ++i) {
    if (name == names[i]) return static_cast<int>(i);
  }
  return -1;
}

void RefuseServedTwice(const char *slot) {
  std::fprintf(stderr, "qorv-host: slot %s is served twice\n", slot);
  std::abort();
}

}  // namespace host
