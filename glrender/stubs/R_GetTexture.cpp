// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

gl_texture_t *R_GetTexture(unsigned int) { return nullptr; }
