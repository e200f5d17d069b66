// Stand-in of the decal pool until it is built: no decal has a texture.
#include "glrender/r_world.h"

int R_DecalTexture(const decal_t *) { return 0; }
