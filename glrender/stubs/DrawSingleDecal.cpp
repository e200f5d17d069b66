// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

void DrawSingleDecal(decal_t *, msurface_t *) {}
