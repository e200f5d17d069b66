// Stand-in of the decal pool until it is built: no decal has a slot.
#include "glrender/r_world.h"

int R_DecalPoolIndex(const decal_t *) { return -1; }
