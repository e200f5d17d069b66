// Stand-in for the triangle passes until they are built.
#include "cl_dll/exports.h"

void HUD_DrawNormalTriangles(void) {}

void HUD_DrawTransparentTriangles(void) {}
