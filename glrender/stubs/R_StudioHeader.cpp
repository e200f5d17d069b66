// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

void *R_StudioHeader(void) { return nullptr; }
