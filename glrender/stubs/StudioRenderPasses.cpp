// Stand-in of the studio render passes and debug views until they are built: the
// render mode is only remembered.
#include "glrender/r_studio.h"

void R_StudioDrawHulls(void) {}
void R_StudioDrawAbsBBox(void) {}
void R_StudioDrawBones(void) {}
void R_StudioSetupRenderer(int rendermode) { g_studio.rendermode = rendermode; }
void R_StudioRestoreRenderer(void) {}
