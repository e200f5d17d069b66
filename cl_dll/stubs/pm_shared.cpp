#include "cl_dll/stubs/pm_shared.h"

void PM_Move(playermove_t *ppmove, int server) {}

void PM_Init(playermove_t *ppmove) {}

char PM_FindTextureType(char *name)
{
	return 'C';  // concrete, the material of anything unlisted
}
