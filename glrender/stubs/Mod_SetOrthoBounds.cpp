// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

void Mod_SetOrthoBounds(const float *, const float *) {}
