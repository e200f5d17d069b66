// Stand-in until its owner lands the real one (and deletes this file).
#include "glrender/r_entries.h"

intptr_t GL_RefGetParm(int parm, int arg) { return gEngfuncs.EngineGetParm(parm, arg); }
