// Stand-in of the studio debug views until they are built: they draw nothing.
#include "glrender/r_studio.h"

void R_StudioDrawHulls(void) {}
void R_StudioDrawAbsBBox(void) {}
void R_StudioDrawBones(void) {}
