// Stand-in of the alias model drawer until it is built: it draws nothing.
#include "glrender/r_world.h"

void R_DrawAliasModel(cl_entity_t *) {}
