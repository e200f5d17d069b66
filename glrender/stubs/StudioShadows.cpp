// Stand-in of the studio blob shadow until it is built: nothing is drawn.
#include "glrender/r_studio.h"

void R_StudioRenderShadow(int, float *, float *, float *, float *) {}
