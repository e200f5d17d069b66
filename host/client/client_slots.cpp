/*
 * Turns each engine table's slot-list macro into three things. The first is an enum of slot
 * positions. The second is a set of static_asserts proving that the names cover the struct's size
 * exactly and that each named member sits at its position times the pointer size. The third is an
 * array of slot names in the same order. A reordered, missing or extra name therefore fails to
 * compile, and each names array can be indexed by slot position. ClientSlot maps a client export's
 * name back to that position.
 */
#include "host/client/client_slots.h"

#include <cstring>

#include "engine/cdll_int.h"
#include "engine/mobility_api.h"
#include "engine/render_api.h"

namespace host {

namespace {

// Each client slot gets its position in list order, and kClientCount ends up as the number of
// names.
enum ClientIndex {
#define QORV_INDEX(n) kClient_##n,
  QORV_CLIENT_SLOTS(QORV_INDEX)
#undef QORV_INDEX
  kClientCount
};
// The count of pointer-sized names must equal the struct's size, so no slot is left unnamed.
static_assert(kClientCount * sizeof(void *) == sizeof(cldll_func_t), "one name per slot of cldll_func_t");
// Every named member must sit exactly at its enum position times the pointer size.
#define QORV_CHECK(n) static_assert(offsetof(cldll_func_t, n) == kClient_##n * sizeof(void *), #n " is out of place");
QORV_CLIENT_SLOTS(QORV_CHECK)
#undef QORV_CHECK

enum ClEngineIndex {
#define QORV_INDEX(n) kCL_ENGINE_##n,
  // The list macro takes two expanders. Both get the same one here, so every entry of either kind
  // becomes an index.
  QORV_CL_ENGINE_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
  kCL_ENGINECount
};
static_assert(kCL_ENGINECount * sizeof(void *) == sizeof(cl_enginefunc_t), "one name per slot of cl_enginefunc_t");
#define QORV_CHECK(n) static_assert(offsetof(cl_enginefunc_t, n) == kCL_ENGINE_##n * sizeof(void *), #n " is out of place");
QORV_CL_ENGINE_SLOTS(QORV_CHECK, QORV_CHECK)
#undef QORV_CHECK

enum TriIndex {
#define QORV_INDEX(n) kTRI_##n,
  QORV_TRI_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
  kTRICount
};
static_assert(kTRICount * sizeof(void *) == sizeof(triangleapi_t), "one name per slot of triangleapi_t");
#define QORV_CHECK(n) static_assert(offsetof(triangleapi_t, n) == kTRI_##n * sizeof(void *), #n " is out of place");
QORV_TRI_SLOTS(QORV_CHECK, QORV_CHECK)
#undef QORV_CHECK

enum EfxIndex {
#define QORV_INDEX(n) kEFX_##n,
  QORV_EFX_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
  kEFXCount
};
static_assert(kEFXCount * sizeof(void *) == sizeof(efx_api_t), "one name per slot of efx_api_t");
#define QORV_CHECK(n) static_assert(offsetof(efx_api_t, n) == kEFX_##n * sizeof(void *), #n " is out of place");
QORV_EFX_SLOTS(QORV_CHECK, QORV_CHECK)
#undef QORV_CHECK

enum EventIndex {
#define QORV_INDEX(n) kEVENT_##n,
  QORV_EVENT_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
  kEVENTCount
};
static_assert(kEVENTCount * sizeof(void *) == sizeof(event_api_t), "one name per slot of event_api_t");
#define QORV_CHECK(n) static_assert(offsetof(event_api_t, n) == kEVENT_##n * sizeof(void *), #n " is out of place");
QORV_EVENT_SLOTS(QORV_CHECK, QORV_CHECK)
#undef QORV_CHECK

enum DemoIndex {
#define QORV_INDEX(n) kDEMO_##n,
  QORV_DEMO_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
  kDEMOCount
};
static_assert(kDEMOCount * sizeof(void *) == sizeof(demo_api_t), "one name per slot of demo_api_t");
#define QORV_CHECK(n) static_assert(offsetof(demo_api_t, n) == kDEMO_##n * sizeof(void *), #n " is out of place");
QORV_DEMO_SLOTS(QORV_CHECK, QORV_CHECK)
#undef QORV_CHECK

enum RenderIndex {
#define QORV_INDEX(n) kRENDER_##n,
  QORV_RENDER_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
  kRENDERCount
};
static_assert(kRENDERCount * sizeof(void *) == sizeof(render_api_t), "one name per slot of render_api_t");
#define QORV_CHECK(n) static_assert(offsetof(render_api_t, n) == kRENDER_##n * sizeof(void *), #n " is out of place");
QORV_RENDER_SLOTS(QORV_CHECK, QORV_CHECK)
#undef QORV_CHECK

enum MobileIndex {
#define QORV_INDEX(n) kMOBILE_##n,
  QORV_MOBILE_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
  kMOBILECount
};
static_assert(kMOBILECount * sizeof(void *) == sizeof(mobile_engfuncs_t), "one name per slot of mobile_engfuncs_t");
#define QORV_CHECK(n) static_assert(offsetof(mobile_engfuncs_t, n) == kMOBILE_##n * sizeof(void *), #n " is out of place");
QORV_MOBILE_SLOTS(QORV_CHECK, QORV_CHECK)
#undef QORV_CHECK

enum StudioIndex {
#define QORV_INDEX(n) kSTUDIO_##n,
  QORV_STUDIO_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
  kSTUDIOCount
};
static_assert(kSTUDIOCount * sizeof(void *) == sizeof(engine_studio_api_t), "one name per slot of engine_studio_api_t");
#define QORV_CHECK(n) static_assert(offsetof(engine_studio_api_t, n) == kSTUDIO_##n * sizeof(void *), #n " is out of place");
QORV_STUDIO_SLOTS(QORV_CHECK, QORV_CHECK)
#undef QORV_CHECK

}  // namespace

#define QORV_NAME(n) #n,
// The bounds are fixed literals. A longer list fails to compile, and a shorter one would leave
// null names at the end.
const char *const kClientNames[43] = {QORV_CLIENT_SLOTS(QORV_NAME)};
const char *const kClEngineNames[135] = {QORV_CL_ENGINE_SLOTS(QORV_NAME, QORV_NAME)};
const char *const kTriNames[20] = {QORV_TRI_SLOTS(QORV_NAME, QORV_NAME)};
const char *const kEfxNames[73] = {QORV_EFX_SLOTS(QORV_NAME, QORV_NAME)};
const char *const kEventNames[22] = {QORV_EVENT_SLOTS(QORV_NAME, QORV_NAME)};
const char *const kDemoNames[4] = {QORV_DEMO_SLOTS(QORV_NAME, QORV_NAME)};
const char *const kRenderNames[66] = {QORV_RENDER_SLOTS(QORV_NAME, QORV_NAME)};
const char *const kMobileNames[12] = {QORV_MOBILE_SLOTS(QORV_NAME, QORV_NAME)};
const char *const kStudioNames[46] = {QORV_STUDIO_SLOTS(QORV_NAME, QORV_NAME)};
#undef QORV_NAME

// Linear search over the 43 client names, answering the position that matches the enum and the
// slot's place in cldll_func_t, or -1 for an unknown name. name must not be null, since it goes
// straight to strcmp.
int ClientSlot(const char *name) {
  for (size_t i = 0; i < 43; ++i) {
    if (std::strcmp(name, kClientNames[i]) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace host
