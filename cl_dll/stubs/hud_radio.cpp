/*
 * Joins the HUD list, and Broadcast plays a named radio sound through the engine.
 */
#include "cl_dll/hud.h"

#include "cl_dll/cl_dll.h"

int CHudRadio::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}

void Broadcast(const char *msg, int pitch)
{
	if (msg == nullptr)
		return;
	// For "%!name" the pointer moves one character on, so the engine gets "!name".
	if (msg[0] == '%' && msg[1] == '!')
		++msg;
	gEngfuncs.pfnPlaySoundVoiceByName(msg, 1.0f, pitch);
}
