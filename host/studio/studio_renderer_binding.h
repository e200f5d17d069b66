// The studio table and draw interface between a bound renderer and the client.
#pragma once

#include "engine/ref_api.h"
#include "engine/studio_api.h"

namespace host {

// After the renderer's R_Init: slot 39 on the studio table, then slot 40 with the
// built-in interface slot 39 wrote. A renderer without the slots keeps the stand-ins.
void AttachStudioRenderer(const ref_interface_t *funcs);
// The renderer is gone: the stand-ins serve again.
void DetachStudioRenderer();
// The table the client receives: the renderer's when one filled it, else the stand-ins'.
engine_studio_api_t CurrentStudioTable();
// HUD_GetStudioModelInterface's answer: 1 with an interface hands it to slot 40; anything
// else leaves the built-in one drawing.
void OfferClientStudioInterface(int answer, r_studio_interface_t *client_interface);
// The interface the renderer's slot 39 wrote, null while no renderer filled the table.
const r_studio_interface_t *BuiltinStudioInterface();

}  // namespace host
