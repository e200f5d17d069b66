/*
 * Serves the client's two studio-decal hooks from one table built on first use. Both hooks write a
 * call-log line. The list hook fills g_studio_count entries after the caller's count, each named
 * "studio", with entities numbered from 1, scale 1 and every other field zero.
 */
#include "host/decals/studio_decal_hooks.h"

#include <cstring>
#include <string>

#include "host/core/engine.h"

namespace host::decals {

namespace {

int g_studio_count = 0;

void R_ClearStudioDecals() { Engine().calls.Record("R_ClearStudioDecals"); }

// Appends the client's studio decals after `count`: "studio" on entities 1, 2, ...
int R_CreateStudioDecalList(decallist_t *list, int count) {
  Engine().calls.Record("R_CreateStudioDecalList " + std::to_string(count));
  if (list == nullptr) return 0;
  for (int i = 0; i < g_studio_count; ++i) {
    // For example, count 3 with two studio decals writes entries 3 and 4 for entities 1 and 2;
    // list must have room for both.
    decallist_t &entry = list[count + i];
    std::memset(&entry, 0, sizeof(entry));
    std::strcpy(entry.name, "studio");
    entry.entityIndex = static_cast<short>(i + 1);
    entry.scale = 1.0f;
  }
  return g_studio_count;
}

}  // namespace

render_interface_t *ClientDrawHooks() {
  // The lambda runs once, so every caller gets the same table.
  static render_interface_t hooks = [] {
    render_interface_t h{};
    h.R_CreateStudioDecalList = R_CreateStudioDecalList;
    h.R_ClearStudioDecals = R_ClearStudioDecals;
    return h;
  }();
  return &hooks;
}

void SetStudioDecalCount(int count) { g_studio_count = count; }
int StudioDecalCount() { return g_studio_count; }

}  // namespace host::decals
