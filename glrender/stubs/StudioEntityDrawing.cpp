// Stand-in of the built-in studio draw entry points until the bones, lighting and mesh
// drawing they run on are built: they handle nothing.
#include "glrender/r_studio.h"

int R_StudioDrawModel(int) { return 0; }
int R_StudioDrawPlayer(int, entity_state_t *) { return 0; }
