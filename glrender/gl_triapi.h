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
// Binds the texture of a sprite model's frame on unit 0; false when the model is no
// loaded sprite or the engine has no picture for the frame.
bool TriSpriteTexture(model_t *model, int frame);
// 1 when the point is behind the viewer; screen gets viewport pixels.
int TriWorldToScreen(const float *world, float *screen);
