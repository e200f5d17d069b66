// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

int GL_LoadTextureArray(const char **, int) { return 0; }
