// Stand-in of the scene fog until it is built: fog is never on.
#include "glrender/r_world.h"

void R_CheckFog(void) { RI.fogEnabled = false; }
void R_CheckGLFog(void) {}
void R_DrawFog(void) {}
