// The engine's triangle table over the bound renderer, filled as the engine fills it:
// slots 67 to 74 of the renderer's interface, then R_FillTriAPI. The engine keeps the
// last colour itself, for its Brightness entry. Scenario verbs and the client's table
// draw through it.
#pragma once

#include "engine/triangleapi.h"

namespace host {

// The table for the bound renderer; null while none is bound.
const triangleapi_t *EngineTriangles();

// Color4f, remembered for Brightness.
void EngineTriColor4f(float r, float g, float b, float a);
// The remembered colour times the brightness, alpha kept.
void EngineTriBrightness(float brightness);

}  // namespace host
