// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

int GL_LoadTextureFromBuffer(const char *, rgbdata_t *, texFlags_t, qboolean) { return 0; }
