// The parts of the player that reach the client: the gun's height comes from the
// engine's view height, the shield from the prediction, the radio call is a HUD sound.
// The game server has its own.
#include "cl_dll/cl_dll.h"
#include "cl_dll/hud/hud_radio.h"
#include "cl_dll/prediction_globals.h"
#include "cl_dll/weapons/weapon_prediction.h"
#include "dlls/player.h"

Vector CBasePlayer::GetGunPosition()
{
	float viewHeight[3] = {0.0f, 0.0f, 0.0f};
	gEngfuncs.pEventAPI->EV_LocalPlayerViewheight(viewHeight);
	return Vector(pev->origin) + Vector(viewHeight);
}

bool CBasePlayer::HasShield() { return g_bHoldingShield; }

void CBasePlayer::Radio(const char *msg_id, const char *msg_verbose, int pitch, bool showIcon)
{
	// A sound, so only on the command's final run: a command predicted again does not
	// call again.
	if (g_runfuncs)
		Broadcast(msg_id, pitch);
}
