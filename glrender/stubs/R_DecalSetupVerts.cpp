// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

float *R_DecalSetupVerts(decal_t *, msurface_t *, int, int *) { return nullptr; }
