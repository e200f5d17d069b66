/*
 * Compile-time checks that the slot X-lists agree with the structs they describe: equal counts,
 * and each name's offset equal to its list position times the pointer size. It also holds the name
 * arrays and a name-to-slot lookup for the renderer interface.
 */
#include "host/ref/ref_slots.h"

#include "engine/ref_api.h"

namespace host {

namespace {

#define QORV_COUNT(name) +1
// QORV_COUNT turns each name into "+1", so "0 +1 +1 ..." sums to the length of the list.
static_assert(0 QORV_REF_INTERFACE_SLOTS(QORV_COUNT) == kRefInterfaceSlots, "one name per renderer slot");
static_assert(0 QORV_REF_API_SLOTS(QORV_COUNT, QORV_COUNT) == kRefApiSlots, "one name per engine slot");
#undef QORV_COUNT

// Each name sits at its own slot: the position in the list times the pointer size.
enum RefInterfaceIndex {
#define QORV_INDEX(name) kIf_##name,
  QORV_REF_INTERFACE_SLOTS(QORV_INDEX)
#undef QORV_INDEX
};
#define QORV_CHECK(name) \
  static_assert(offsetof(ref_interface_t, name) == kIf_##name * sizeof(void *), #name " is out of place");
QORV_REF_INTERFACE_SLOTS(QORV_CHECK)
#undef QORV_CHECK

enum RefApiIndex {
#define QORV_INDEX(name) kApi_##name,
  QORV_REF_API_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
};
#define QORV_CHECK(name) \
  static_assert(offsetof(ref_api_t, name) == kApi_##name * sizeof(void *), #name " is out of place");
// Data slots are passed the same check as function slots, so drawFuncs and fsapi must also sit one
// pointer apart in list order.
QORV_REF_API_SLOTS(QORV_CHECK, QORV_CHECK)
#undef QORV_CHECK

}  // namespace

#define QORV_NAME(name) #name,
const char *const kRefInterfaceNames[kRefInterfaceSlots] = {QORV_REF_INTERFACE_SLOTS(QORV_NAME)};
const char *const kRefApiNames[kRefApiSlots] = {QORV_REF_API_SLOTS(QORV_NAME, QORV_NAME)};
#undef QORV_NAME

// A linear scan of the renderer-interface names; an unknown name returns -1.
int RefInterfaceSlot(std::string_view name) {
  for (size_t i = 0; i < kRefInterfaceSlots; ++i) {
    if (name == kRefInterfaceNames[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace host
