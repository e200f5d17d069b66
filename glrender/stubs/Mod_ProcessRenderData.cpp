// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

qboolean Mod_ProcessRenderData(model_t *, qboolean, const byte *, size_t) { return false; }
