// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

int R_WorldToScreen(const vec3_t, vec3_t) { return 0; }
