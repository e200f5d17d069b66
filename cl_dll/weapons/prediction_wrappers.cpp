/*
 * Stands in for the server's calls during weapon prediction. Events and sounds go out only on a
 * command's final run, at the final predicted origin. Weapon animations are remembered for later
 * queries. COM_Log appends formatted text to a file.
 */
#include "cl_dll/weapons/prediction_wrappers.h"

#include <cstdarg>
#include <cstdio>

#include "cl_dll/cl_dll.h"
#include "cl_dll/view/view.h"
#include "cl_dll/weapons/weapon_prediction.h"
#include "engine/local_state.h"

namespace {

int g_currentweapon = 0;
int g_currentanim = 0;

}  // namespace

void HUD_PlaybackEvent(int flags, const edict_t *pInvoker, unsigned short eventindex, float delay, float *origin,
	float *angles, float fparam1, float fparam2, int iparam1, int iparam2, int bparam1, int bparam2)
{
	if (!g_runfuncs || g_finalstate == nullptr)
		return;
	vec3_t finalOrigin, finalAngles;
	for (int i = 0; i < 3; ++i)
	{
		finalOrigin[i] = g_finalstate->playerstate.origin[i];
		// The angles are those of the last view, not the ones passed in.
		finalAngles[i] = v_angles[i];
	}
	gEngfuncs.pfnPlaybackEvent(flags, pInvoker, eventindex, delay, finalOrigin, finalAngles, fparam1, fparam2, iparam1,
		iparam2, bparam1, bparam2);
}

void HUD_SendWeaponAnim(int iAnim, int iWeaponId, int iBody, int iForce)
{
	// iForce plays the animation even on a repeated prediction run.
	if (!iForce && !g_runfuncs)
		return;
	// Remembered for HUD_GetWeapon, which sets the per-weapon offset in V_CalcQuakeGuns.
	g_currentweapon = iWeaponId;
	g_currentanim = iAnim;
	gEngfuncs.pfnWeaponAnim(iAnim, iBody);
}

int HUD_GetWeaponAnim() { return g_currentanim; }

int HUD_GetWeapon() { return g_currentweapon; }

void HUD_PlaySound(const char *sound, float volume)
{
	if (!g_runfuncs || g_finalstate == nullptr)
		return;
	gEngfuncs.pfnPlaySoundByNameAtLocation(const_cast<char *>(sound), volume, g_finalstate->playerstate.origin);
}

void COM_Log(const char *pszFile, const char *fmt, ...)
{
	char text[1024];
	va_list args;
	va_start(args, fmt);
	// Longer messages are cut to 1023 characters.
	vsnprintf(text, sizeof(text), fmt, args);
	va_end(args);

	// Appended as text: "a+" is text mode here.
	FILE *file = fopen(pszFile != nullptr ? pszFile : "c:\\tarnlog.txt", "a+");
	// If the file cannot be opened, the message is dropped.
	if (file == nullptr)
		return;
	fputs(text, file);
	fclose(file);
}
