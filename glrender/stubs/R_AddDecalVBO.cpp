// Stand-in of the world vertex buffers' decal copy until they are built: no decal is
// kept in a buffer, so every decal is drawn from its own polygon.
#include "glrender/r_decals.h"

void R_AddDecalVBO(decal_t *, msurface_t *) {}
