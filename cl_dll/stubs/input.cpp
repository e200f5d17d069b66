/*
 * Input entry points that take no action: no button bits are reported, no move is built, KB_Find
 * finds no button and every key event returns 1. Only the sensitivity variable is registered.
 */
#include "cl_dll/stubs/input.h"

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"

void InitInput()
{
	// The HUD's zoom scaling reads the mouse sensitivity.
	gEngfuncs.pfnRegisterVariable("sensitivity", "3", FCVAR_ARCHIVE);
}

void Input_Shutdown() {}

void IN_Commands() {}

int CL_ButtonBits(int bResetState)
{
	return 0;
}

void CL_ResetButtonBits(int bits) {}

void IN_ActivateMouse(void) {}

void IN_DeactivateMouse(void) {}

void IN_MouseEvent(int mstate) {}

void IN_ClearStates(void) {}

void IN_Accumulate(void) {}

void CL_CreateMove(float frametime, usercmd_t *cmd, int active) {}

// Every name gives null, so callers must check the result before use.
kbutton_t *KB_Find(const char *name)
{
	return nullptr;
}

int HUD_Key_Event(int down, int keynum, const char *pszCurrentBinding)
{
	return 1;
}
