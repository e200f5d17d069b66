/*
 * Checks at compile time that each X-list in menu_slots.h names as many entries as its table has
 * slots, and that each named member sits at its list position times the size of a pointer. The
 * name arrays are then built from the same lists, so a name's index in kUiEngineNames,
 * kUiExtendedNames or kNetApiNames is its slot position.
 */
#include "host/menu/menu_slots.h"

#include "engine/menu_api.h"

namespace host {

namespace {

// Each name expands to +1, so 0 followed by the list adds up to the number of names.
#define QORV_COUNT(name) +1
static_assert(0 QORV_UI_ENGINE_SLOTS(QORV_COUNT) == kUiEngineSlots, "one name per menu engine slot");
static_assert(0 QORV_UI_EXTENDED_SLOTS(QORV_COUNT, QORV_COUNT) == kUiExtendedSlots, "one name per extended slot");
static_assert(0 QORV_NET_API_SLOTS(QORV_COUNT) == kNetApiSlots, "one name per net_api slot");
#undef QORV_COUNT

// Any reordering of the list or the struct that moves a member off its index stops the build here,
// naming that member.
#define QORV_CHECK(name) \
  static_assert(offsetof(ui_enginefuncs_s, name) == kUiIndex_##name * sizeof(void *), #name " is out of place");
QORV_UI_ENGINE_SLOTS(QORV_CHECK)
#undef QORV_CHECK

#define QORV_CHECK(name) \
  static_assert(offsetof(ui_extendedfuncs_s, name) == kExtIndex_##name * sizeof(void *), #name " is out of place");
QORV_UI_EXTENDED_SLOTS(QORV_CHECK, QORV_CHECK)
#undef QORV_CHECK

#define QORV_CHECK(name) \
  static_assert(offsetof(net_api_s, name) == kNetIndex_##name * sizeof(void *), #name " is out of place");
QORV_NET_API_SLOTS(QORV_CHECK)
#undef QORV_CHECK

}  // namespace

// Each name becomes its string literal with a trailing comma, so the arrays follow the lists entry
// for entry.
#define QORV_NAME(name) #name,
const char *const kUiEngineNames[kUiEngineSlots] = {QORV_UI_ENGINE_SLOTS(QORV_NAME)};
const char *const kUiExtendedNames[kUiExtendedSlots] = {QORV_UI_EXTENDED_SLOTS(QORV_NAME, QORV_NAME)};
const char *const kNetApiNames[kNetApiSlots] = {QORV_NET_API_SLOTS(QORV_NAME)};
#undef QORV_NAME

}  // namespace host
