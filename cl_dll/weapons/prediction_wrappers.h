// The thin wrappers through which predicted weapon code plays events, view-model
// animations and sounds: they act only on the engine's final run of a command, so that
// a command predicted again plays nothing twice. COM_Log appends a line to a text file.
#pragma once

#include "engine/server_engine.h"

// The engine's playback of an event, at the final predicted origin and the view's final
// angles (whatever the weapon passed); nothing outside a final run.
void HUD_PlaybackEvent(int flags, const edict_t *pInvoker, unsigned short eventindex, float delay, float *origin,
	float *angles, float fparam1, float fparam2, int iparam1, int iparam2, int bparam1, int bparam2);
// Starts a view-model sequence on a final run, or whenever forced; remembers it.
void HUD_SendWeaponAnim(int iAnim, int iWeaponId, int iBody, int iForce);
int HUD_GetWeaponAnim();
int HUD_GetWeapon();
// A sound at the final predicted origin, on a final run only.
void HUD_PlaySound(const char *sound, float volume);
// Appends the formatted text (cut to 1023 characters) to the file, or to "c:\tarnlog.txt"
// without one; a file that cannot be opened is skipped.
void COM_Log(const char *pszFile, const char *fmt, ...) QORV_PRINTF_LIKE(2, 3);
