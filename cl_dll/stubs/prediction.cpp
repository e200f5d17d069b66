// Stand-in for the weapon prediction step until it is built: the engine finds
// HUD_PostRunCmd, which changes nothing.
#include "cl_dll/exports.h"

void HUD_PostRunCmd(local_state_t *from, local_state_t *to, usercmd_t *cmd, int runfuncs, double time,
	unsigned int random_seed)
{
}
