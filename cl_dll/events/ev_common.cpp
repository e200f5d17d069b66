/*
 * Shared helpers for fire events: whether the shooter is the player whose view is shown, the
 * eye-level muzzle, the ejected shell's start and push, gunfire sounds, and the shot's basis from
 * the event's angles plus punch. EV_IsOurs and the two position helpers lean on EV_IsPlayer and
 * EV_IsSpectatorView, which read g_iUser1 and g_iUser2. A handler usually calls EV_ShotAngles and
 * EV_AngleVectors, then EV_EjectShell, EV_PlayGunfire and EV_FireFromMuzzle, which passes the
 * trace to EV_KOVA_FireBullets.
 */
#include "cl_dll/events/ev_common.h"

#include "cl_dll/cl_dll.h"
#include "cl_dll/events/ev_bullets.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"

namespace {

// Eye heights added to the origin when the engine is not asked for a view height; non-players
// always get the standing 17.
constexpr float kStandingViewHeight = 17.0f;
constexpr float kDuckingViewHeight = 12.0f;

float RemoteViewHeight(const event_args_t *args)
{
	return args->ducking == 1 ? kDuckingViewHeight : kStandingViewHeight;
}

}  // namespace

bool EV_IsPlayer(int idx) { return idx >= 1 && idx <= gEngfuncs.GetMaxClients(); }

bool EV_IsSpectatorView()
{
	const cvar_t *pip = gHUD.m_Spectator.m_pip;
	// Observer mode 4 counts on its own; any other nonzero mode counts only when the inset cvar
	// exists and equals 3, so a null cvar is never read.
	return g_iUser1 == 4 || (g_iUser1 != 0 && pip != nullptr && pip->value == 3.0f);
}

bool EV_IsOurs(const event_args_t *args)
{
	// Only a player fires; a number outside the players is nobody's, whatever is watched.
	if (!EV_IsPlayer(args->entindex))
		return false;
	// While spectating, the watched player (g_iUser2) stands in for ours; otherwise EV_IsLocal
	// takes a 0-based player index, hence entindex - 1.
	if (EV_IsSpectatorView())
		return args->entindex == g_iUser2;
	return gEngfuncs.pEventAPI->EV_IsLocal(args->entindex - 1) != 0;
}

void EV_GetGunPosition(event_args_t *args, float *pos, float *origin)
{
	float offset[3] = {0.0f, 0.0f, kStandingViewHeight};
	const int idx = args->entindex;
	if (EV_IsPlayer(idx))
	{
		// Any spectating view takes the fixed height here, even for the watched player; only the
		// local player's height comes from the engine.
		if (EV_IsSpectatorView() || !gEngfuncs.pEventAPI->EV_IsLocal(idx - 1))
			offset[2] = RemoteViewHeight(args);
		else
			gEngfuncs.pEventAPI->EV_LocalPlayerViewheight(offset);
	}
	for (int i = 0; i < 3; ++i)
		pos[i] = origin[i] + offset[i];
}

void EV_GetDefaultShellInfo(event_args_t *args, float *origin, float *velocity, float *ShellVelocity,
	float *ShellOrigin, float *forward, float *right, float *up, float forwardScale,
	float upScale, float rightScale, bool reverseDirection)
{
	float offset[3] = {0.0f, 0.0f, kStandingViewHeight};
	const int idx = args->entindex;
	if (EV_IsPlayer(idx))
	{
		const bool viewed =
			EV_IsSpectatorView() ? idx == g_iUser2 : gEngfuncs.pEventAPI->EV_IsLocal(idx - 1) != 0;
		if (viewed)
			gEngfuncs.pEventAPI->EV_LocalPlayerViewheight(offset);
		else
			offset[2] = RemoteViewHeight(args);
	}

	const float fR = gEngfuncs.pfnRandomFloat(50, 70);
	const float fU = gEngfuncs.pfnRandomFloat(75, 175);
	const float fF = gEngfuncs.pfnRandomFloat(25, 250);
	// Example: rightScale 4 makes side -1, so with fR 60 the push is -60 along right, flipped to
	// +60 when reverseDirection is set; the shell keeps half the shooter's velocity and starts 0.1
	// s of its motion ahead.
	const float side = rightScale > 0.0f ? -1.0f : 1.0f;
	for (int i = 0; i < 3; ++i)
	{
		const float sideways = side * fR * right[i];
		ShellVelocity[i] = velocity[i] * 0.5f + fF * forward[i] + fU * up[i] + (reverseDirection ? -sideways : sideways);
		ShellOrigin[i] = origin[i] + offset[i] + velocity[i] * 0.1f + upScale * up[i] + forwardScale * forward[i] +
			rightScale * right[i];
	}
}

void EV_PlayViewModel(int sequence) { gEngfuncs.pEventAPI->EV_WeaponAnimation(sequence, 2); }

void EV_MuzzleFlash()
{
	if (cl_entity_t *view = gEngfuncs.GetViewModel())
		view->curstate.effects |= 2;
}

Vector EV_ShotAngles(const event_args_t *args, float divisor)
{
	// Example: pitch 10, iparam1 250 and divisor 100 give pitch 12.5; roll is kept as sent.
	return Vector(args->angles[0] + args->iparam1 / divisor, args->angles[1] + args->iparam2 / divisor,
		args->angles[2]);
}

void EV_AngleVectors(const Vector &angles, float *forward, float *right, float *up)
{
	float a[3];
	angles.CopyToArray(a);
	gEngfuncs.pfnAngleVectors(a, forward, right, up);
}

void EV_EjectShell(event_args_t *args, int model, const Vector &angles, const float *forward, const float *right,
	const float *up, const ShellScales &scales, bool reverseDirection)
{
	float shellVelocity[3], shellOrigin[3];
	float f[3] = {forward[0], forward[1], forward[2]};
	float r[3] = {right[0], right[1], right[2]};
	float u[3] = {up[0], up[1], up[2]};
	EV_GetDefaultShellInfo(args, args->origin, args->velocity, shellVelocity, shellOrigin, f, r, u, scales.forward,
		scales.up, scales.right, reverseDirection);
	// The shell is turned by the shot's yaw, in its third angle.
	float shellAngles[3] = {0.0f, 0.0f, angles.y};
	// A shell lives 2.5 s and bounces with the shell sounds.
	gEngfuncs.pEfxAPI->R_TempModel(shellOrigin, shellVelocity, shellAngles, 2.5f, model, 1);
}

void EV_PlayGunfire(event_args_t *args, const char *const *names, int count)
{
	const int pitch = 94 + gEngfuncs.pfnRandomLong(0, 15);
	// A count of 1 or less skips the random draw and reads names[0], so names must hold at least
	// one entry.
	const int pick = count > 1 ? gEngfuncs.pfnRandomLong(0, count - 1) : 0;
	gEngfuncs.pEventAPI->EV_PlaySound(args->entindex, args->origin, 1, names[pick], 1.0f, 0.8f, 0, pitch);
}

// A null cvar counts as right-handed, and so does any nonzero value.
bool EV_RightHanded() { return gHUD.cl_righthand == nullptr || gHUD.cl_righthand->value != 0.0f; }

void EV_FireFromMuzzle(event_args_t *args, float *forward, float *right, float *up, int shots, float *spread,
	float distance, int bulletType, int penetration, float side)
{
	float muzzle[3];
	EV_GetGunPosition(args, muzzle, args->origin);
	for (int i = 0; i < 3; ++i)
		muzzle[i] += side * right[i];
	EV_KOVA_FireBullets(args->entindex, forward, right, up, shots, muzzle, forward, spread, distance, bulletType,
		penetration);
}
