// Stand-in of the decal pool until it is built: a surface's decal list ends at once.
#include "glrender/r_world.h"

decal_t *R_DecalNext(const decal_t *) { return nullptr; }
