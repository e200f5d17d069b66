// Stand-in of the alias and sprite model drawers until they are built: they draw
// nothing.
#include "glrender/r_world.h"

void R_DrawAliasModel(cl_entity_t *) {}
void R_DrawSpriteModel(cl_entity_t *) {}
