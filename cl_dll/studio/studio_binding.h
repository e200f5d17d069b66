// The client's side of the engine's studio table: the engine's 46 services copied at
// binding, and the draw interface the engine calls for every studio entity.
#pragma once

#include "engine/studio_api.h"

extern engine_studio_api_t IEngineStudio;
extern r_studio_interface_t studio;

void R_StudioInit();
int R_StudioDrawModel(int flags);
int R_StudioDrawPlayer(int flags, entity_state_t *pplayer);
