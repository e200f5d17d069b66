// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

void GL_ProcessTexture(int, float, int, int) {}
