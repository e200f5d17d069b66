// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

void GL_UpdateTexSize(int, int, int, int) {}
