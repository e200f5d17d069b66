// Stand-in for the view calculation until it is built: its set-up, the last view angles
// while alive, which the input code keeps, and the view's final angles, which stay zero.
#pragma once

#include "engine/basetypes.h"

extern vec3_t dead_viewangles;
extern vec3_t v_angles;

void V_Init();
