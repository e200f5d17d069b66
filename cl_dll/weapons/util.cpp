/*
 * Client versions of server utilities for predicted weapons. Every player lookup returns the
 * single predicted player, and angle vectors land in the shared globals.
 */
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "dlls/cbase.h"
#include "cl_dll/weapons/weapon_prediction.h"

CBasePlayer *UTIL_PlayerByIndex(int playerIndex) { return &PredictedPlayer(); }

void UTIL_MakeVectors(const Vector &vecAngles)
{
	const float angles[3] = {vecAngles.x, vecAngles.y, vecAngles.z};
	gEngfuncs.pfnAngleVectors(angles, gpGlobals->v_forward, gpGlobals->v_right, gpGlobals->v_up);
}

void UTIL_TraceLine(const Vector &vecStart, const Vector &vecEnd, int igmon, edict_t *pentIgnore, TraceResult *ptr)
{
	// The result starts cleared at full fraction, so it reports no hit when the engine trace entry
	// is unset.
	memset(ptr, 0, sizeof(*ptr));
	ptr->flFraction = 1.0f;
	if (g_engfuncs.pfnTraceLine != nullptr)
	{
		const float start[3] = {vecStart.x, vecStart.y, vecStart.z};
		const float end[3] = {vecEnd.x, vecEnd.y, vecEnd.z};
		g_engfuncs.pfnTraceLine(start, end, igmon, pentIgnore, ptr);
	}
}

// The texture name comes from an engine entry the client leaves empty.
char UTIL_TextureHit(TraceResult *ptr, Vector vecSrc, Vector vecEnd) { return 0; }
