// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

void R_StudioLerpMovement(cl_entity_t *, double, vec3_t, vec3_t) {}
