// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

colorVec R_LightPoint(const vec3_t) { return colorVec{0, 0, 0, 0}; }
