// Stand-in for the view calculation until it is built: its set-up and the last view
// angles while alive, which the input code keeps.
#pragma once

#include "engine/basetypes.h"

extern vec3_t dead_viewangles;

void V_Init();
