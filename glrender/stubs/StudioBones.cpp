// Stand-in of the studio bones and animation until they are built: every entity counts
// as visible and fires no client events.
#include "glrender/r_studio.h"

int R_StudioCheckBBox(void) { return RI.currententity != nullptr && RI.currentmodel != nullptr ? 1 : 0; }
void R_StudioClientEvents(void) {}
