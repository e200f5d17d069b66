// Stand-in of the studio mesh submission until it is built: nothing is drawn.
#include "glrender/r_studio.h"

void R_StudioDrawPoints(void) {}
void GL_StudioDrawShadow(void) {}
void GL_StudioSetRenderMode(int) {}
void R_StudioRenderShadow(int, float *, float *, float *, float *) {}
