// Sprite models (r_sprite.cpp): the frame choice with its cross-fade, the glow test and
// the quad, each open to tests.
#pragma once

#include "engine/sprite.h"
#include "glrender/r_world.h"

cl_entity_t *CL_GetEntityByIndex(int index);
// Scales `scale` and `tr.blend` for a glow at `origin`; false: hidden, not drawn.
bool R_SpriteOccluded(cl_entity_t *e, const vec3_t origin, float *scale);
float R_SpriteGlowBlend(const vec3_t origin, int rendermode, int renderfx, float *scale);
// The frames to draw and how far the fade from `oldframe` to `curframe` has gone; both
// null when the sprite has no such frame.
float R_GetSpriteFrameInterpolant(cl_entity_t *e, mspriteframe_t **oldframe, mspriteframe_t **curframe);
void R_DrawSpriteQuad(mspriteframe_t *frame, vec3_t org, vec3_t v_right, vec3_t v_up, float scale);
