// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

mstudiotex_t *R_StudioGetTexture(cl_entity_t *) { return nullptr; }
