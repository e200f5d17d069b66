// Stand-in of the alias, sprite and studio model drawers until they are built: models
// other than brush models are not drawn, and an entity's effective render mode is its
// own.
#include "glrender/r_world.h"

void R_DrawAliasModel(cl_entity_t *) {}
void R_DrawSpriteModel(cl_entity_t *) {}
void R_DrawStudioModel(cl_entity_t *) {}
void R_StudioDrawModelInternal(cl_entity_t *, int) {}
int R_GetEntityRenderMode(cl_entity_t *ent) { return ent != nullptr ? ent->curstate.rendermode : kRenderNormal; }
