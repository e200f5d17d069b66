// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

byte *Mod_GetCurrentVis(void) { return nullptr; }
