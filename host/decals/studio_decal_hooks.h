// The client's studio-decal hooks, as the engine hands them to the renderer among the
// client's draw hooks: R_ClearStudioDecals and R_CreateStudioDecalList are recorded in
// the call log, and the list hook appends a settable number of studio decals. The other
// hooks stay null, so the renderer skips them.
#pragma once

#include "engine/ref_api.h"

namespace host::decals {

// The hooks handed over with the GL renderer's engine table.
render_interface_t *ClientDrawHooks();
// How many studio decals R_CreateStudioDecalList appends (0 at start).
void SetStudioDecalCount(int count);
int StudioDecalCount();

}  // namespace host::decals
