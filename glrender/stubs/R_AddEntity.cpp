// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

qboolean R_AddEntity(cl_entity_t *, int) { return false; }
