// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

colorVec R_LightVec(const float *, const float *, float *, float *) { return colorVec{0, 0, 0, 0}; }
