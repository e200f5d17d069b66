// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

qboolean VID_ScreenShot(const char *, int) { return false; }
