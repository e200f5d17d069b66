#include "cl_dll/stubs/prediction.h"

#include "cl_dll/exports.h"

int g_iFreezeTimeOver = 0;

void HUD_PostRunCmd(local_state_t *from, local_state_t *to, usercmd_t *cmd, int runfuncs, double time,
	unsigned int random_seed)
{
}
