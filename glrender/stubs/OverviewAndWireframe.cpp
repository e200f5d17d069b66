// Stand-in of the overview walk and the wireframe overlay until they are built: the
// overview pass walks the world as a perspective pass does; no overlay is drawn.
#include "glrender/r_world.h"

void R_DrawWorldTopView(mnode_t *node, unsigned int clipflags) { R_RecursiveWorldNode(node, clipflags); }
void R_DrawTriangleOutlines(void) {}
