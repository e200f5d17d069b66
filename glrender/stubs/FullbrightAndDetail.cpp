// Stand-in of the fullbright and detail passes until they are built: nothing is chained
// for them and they draw nothing.
#include "glrender/r_world.h"

void R_AddToFullbrightChain(msurface_t *) {}
void R_AddToDetailChain(msurface_t *) {}
qboolean R_HasFullbrightChains(void) { return false; }
void R_RenderFullbrights(qboolean) {}
void R_RenderDetails(int) {}
