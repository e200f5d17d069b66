// What each render mode means to each drawer: blending, depth, alpha test, texturing,
// fog, texture environment and colour, read from one table and sent through the GL
// entry points (whose state the ES emulation caches), so that no drawer keeps a switch
// of its own and the differences between drawers sit side by side.
#pragma once

#include "glrender/r_local.h"

// The drawers whose render modes differ. The studio drawer sets state twice: around the
// whole entity (fog, alpha test, environment) and per body part (the studio table's
// render-mode slot, which the client library calls too).
enum class ModeDrawer {
  kBackend,       // GL_SetRenderMode: the engine's and the client's entry
  kTriangles,     // the triangle interface
  kBrush,         // brush entities
  kBrushQuake,    // brush entities on a quake-compatible host: alpha-tested ones blend too
  kSprite,        // sprite entities
  kStudioEntity,  // around a studio entity
  kStudioPart,    // a studio body part
  kCount,
};

// The state of `mode` for `drawer`. `e` gives the colour of modes drawn in the entity's
// colour (may be null elsewhere).
void GL_EnterRenderMode(ModeDrawer drawer, int mode, const cl_entity_t *e = nullptr);
// The drawer's state after drawing in `mode`: fog back where the mode turned it off, and
// what the drawer resets.
void GL_LeaveRenderMode(ModeDrawer drawer, int mode);
// Texturing back on where the mode turned it off (brush entities do so before their
// decals and overlays).
void GL_RenderModeTexturingBack(ModeDrawer drawer, int mode);
// The alpha of the colour the mode sets (1 when it sets none or an opaque one).
float GL_RenderModeColourAlpha(ModeDrawer drawer, int mode);
