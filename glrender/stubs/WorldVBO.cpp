// Stand-in of the world vertex buffers until they are built: no surface goes into a
// buffer, so every surface is drawn in immediate mode.
#include "glrender/r_world.h"

void R_ClearVBO(void) {}
void R_GenerateVBO(void) {}
qboolean R_AddSurfToVBO(msurface_t *, qboolean) { return false; }
void R_DrawVBO(qboolean, qboolean) {}
