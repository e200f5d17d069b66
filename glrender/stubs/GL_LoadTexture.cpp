// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

int GL_LoadTexture(const char *, const byte *, size_t, int) { return 0; }
