// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

int R_LightStyleValue(int) { return 0; }
