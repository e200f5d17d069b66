// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

qboolean R_SpeedsMessage(char *, size_t) { return false; }
