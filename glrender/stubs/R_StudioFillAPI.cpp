// Stand-in of the scene drawing until it is built: does nothing.
#include "glrender/r_entries.h"

int R_StudioFillAPI(engine_studio_api_t *, r_studio_interface_t *) { return 0; }
