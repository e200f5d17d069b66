// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

float R_StudioEstimateFrame(cl_entity_t *, mstudioseqdesc_t *, double) { return 0.0f; }
