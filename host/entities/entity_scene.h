// The entity steps of an engine frame, in the engine's scene order: every entity the
// scenario made (the world and the view model aside) is offered to the client's
// HUD_AddEntity, type 1 for players, 0 otherwise, with its model's name; then
// HUD_CreateEntities, and one view pass's HUD_DrawNormalTriangles. The HUD is drawn after.
#pragma once

#include "engine/cdll_int.h"

namespace host {

void RunClientScene(const cldll_func_t &client);

}  // namespace host
