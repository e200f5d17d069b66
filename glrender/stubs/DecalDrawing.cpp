// Stand-in of the decal drawing until it is built: surfaces carry no decals to draw.
#include "glrender/r_world.h"

void DrawDecalsBatch(void) {}
void DrawSurfaceDecals(msurface_t *, qboolean, qboolean) {}
