// The triangle interface's own state and the render-mode aware calls the scene code
// uses next to the engine's slots.
#pragma once

#include "glrender/r_local.h"

struct tri_state_t {
  int renderMode;    // last mode given to TriRenderMode
  float triRGBA[4];  // last colour given to TriColor4f
};

extern tri_state_t ds;

void TriColor4f(float r, float g, float b, float a);
void TriBrightness(float brightness);
// 1 when the point is behind the viewer; screen gets viewport pixels.
int TriWorldToScreen(const float *world, float *screen);
