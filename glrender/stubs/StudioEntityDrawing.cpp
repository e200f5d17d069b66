// Stand-in of the built-in studio entity drawing until it is built: a player draws its
// entity's own model, and the built-in entry points handle nothing.
#include "glrender/r_studio.h"

model_t *R_StudioSetupPlayerModel(int) { return RI.currententity != nullptr ? RI.currententity->model : nullptr; }
int R_StudioDrawModel(int) { return 0; }
int R_StudioDrawPlayer(int, entity_state_t *) { return 0; }
