// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

const byte *R_GetTextureOriginalBuffer(unsigned int) { return nullptr; }
