// Stand-in for the studio model renderer until it is built; it keeps the studio table
// the engine hands over, so that the table's questions (IsHardware) can be asked.
#pragma once

#include "engine/studio_api.h"

extern engine_studio_api_t IEngineStudio;

void StudioSetShadowSprite(int idx);
