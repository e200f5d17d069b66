// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

model_t *R_EntityModel(cl_entity_t *) { return nullptr; }
