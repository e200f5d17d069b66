// What every event handler shares: the shooter test, the muzzle and the ejected shell,
// the view model's firing animation and muzzle flash, and the angles of the shot.
#pragma once

#include "dlls/vector.h"
#include "engine/event_api.h"

// A player's entity number: 1 to the engine's client count.
bool EV_IsPlayer(int idx);
// The viewer watches another player through that player's eyes (first-person spectating,
// or the in-eye inset).
bool EV_IsSpectatorView();
// The event was fired by the player whose view is shown.
bool EV_IsOurs(const event_args_t *args);

void EV_GetGunPosition(event_args_t *args, float *pos, float *origin);
void EV_GetDefaultShellInfo(event_args_t *args, float *origin, float *velocity, float *ShellVelocity,
	float *ShellOrigin, float *forward, float *right, float *up, float forwardScale,
	float upScale, float rightScale, bool reverseDirection);

// The view model plays a sequence with body 2; lights the view model's muzzle flash.
void EV_PlayViewModel(int sequence);
void EV_MuzzleFlash();
// The shot's angles: the event's angles plus the punch (iparam1, iparam2) / divisor.
Vector EV_ShotAngles(const event_args_t *args, float divisor);
// The view's basis from angles.
void EV_AngleVectors(const Vector &angles, float *forward, float *right, float *up);
// Where a shell leaves the gun: along forward, up and right.
struct ShellScales
{
	float forward, up, right;
};
// Every shooter but the one whose view is shown.
constexpr ShellScales kRemoteShell = {20.0f, -12.0f, 4.0f};

// Ejects a shell of `model` at the given scales.
void EV_EjectShell(event_args_t *args, int model, const Vector &angles, const float *forward, const float *right,
	const float *up, const ShellScales &scales, bool reverseDirection);
// The bullets from the shooter's muzzle, moved `side` units along right.
void EV_FireFromMuzzle(event_args_t *args, float *forward, float *right, float *up, int shots, float *spread,
	float distance, int bulletType, int penetration, float side);
// Gunfire on channel 1 with pitch 94 to 109; one of `count` names, drawn after the pitch.
void EV_PlayGunfire(event_args_t *args, const char *const *names, int count);
// Whether the view model is held in the right hand.
bool EV_RightHanded();
