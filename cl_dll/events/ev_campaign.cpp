// The campaign edition's tools: the blowtorch, cameras, the medical kit and the rest.
#include "cl_dll/cl_dll.h"
#include "cl_dll/events/ev_bullets.h"
#include "cl_dll/events/ev_common.h"
#include "cl_dll/events/ev_handlers.h"

int g_iBlowTorchFiring = 0;

namespace {

// Tools that animate the view model and play one sound.
void UseTool(event_args_t *args, int sequence, const char *sound)
{
	if (EV_IsOurs(args))
		EV_PlayViewModel(sequence);
	gEngfuncs.pEventAPI->EV_PlaySound(args->entindex, args->origin, 1, sound, 1.0f, 0.8f, 0,
		94 + gEngfuncs.pfnRandomLong(0, 15));
}

}  // namespace

void EV_FireBlowtorch(event_args_t *args)
{
	const Vector angles = EV_ShotAngles(args, 10000000.0f);
	float forward[3], right[3], up[3];
	EV_AngleVectors(angles, forward, right, up);
	float muzzle[3];
	EV_GetGunPosition(args, muzzle, args->origin);
	if (EV_IsOurs(args))
		EV_PlayViewModel(1);
	g_iBlowTorchFiring = 2;
	float spread[3] = {args->fparam1, args->fparam2, 0.0f};
	// A reach of 36 units; the bullet kind has no penetration, so it stops at its first hit.
	EV_KOVA_FireBullets(args->entindex, forward, right, up, 1, muzzle, forward, spread, 36, BULLET_PLAYER_BLOWTORCH,
		2);
}

void EV_HolsterBlowtorch(event_args_t *args) { g_iBlowTorchFiring = 0; }
void EV_IdleBlowtorch(event_args_t *args) { g_iBlowTorchFiring = 1; }

void EV_FireCamera(event_args_t *args) { UseTool(args, 1, "weapons/camera-1.wav"); }
void EV_FireBriefcase(event_args_t *args) { UseTool(args, 3, "weapons/briefcase_use.wav"); }
void EV_FireMedkit(event_args_t *args) { UseTool(args, 2, "weapons/blowtorch-1.wav"); }
void EV_FireSyringe(event_args_t *args) { UseTool(args, 2, "weapons/syringe_use.wav"); }
void EV_FireRadio(event_args_t *args) { UseTool(args, 1, "weapons/radio_activate.wav"); }

void EV_FireZipline(event_args_t *args)
{
	if (EV_IsOurs(args))
		EV_PlayViewModel(3);
}

void EV_FireFiberOpticCamera(event_args_t *args) { gEngfuncs.pfnConsolePrint("FIRE FIBER OPTIC CAMERA !!! !!! !!!\n"); }

void EV_FireShieldGun(event_args_t *args) {}
void EV_FireLaws(event_args_t *args) {}
void EV_CreateGlass(event_args_t *args) {}
void EV_GrenadeExplosion(event_args_t *args) {}
