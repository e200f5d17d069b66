#include "host/core/slot_table.h"

namespace host {

int FindSlotName(const char *const *names, size_t count, std::string_view name) {
  for (size_t i = 0; i < count; ++i) {
    if (name == names[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace host
