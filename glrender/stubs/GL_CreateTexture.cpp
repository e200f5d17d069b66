// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

int GL_CreateTexture(const char *, int, int, const void *, texFlags_t) { return 0; }
