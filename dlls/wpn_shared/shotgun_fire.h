// The shotguns: a shot traces nothing on the client (the fire event draws the pellets)
// and kicks the view with the shared random numbers; the tube is loaded one shell at a
// time in three stages that the idle advances:
//   0 no reload -> 1 waiting to insert (start animation) -> 2 inserting -> 1 (a shell in)
// until the tube is full or the reserve is empty, when the pump animation ends it.
#pragma once

#include "dlls/wpn_shared/firearm.h"

struct ShotgunRules
{
	int startReloadAnim, reloadAnim, pumpAnim, idleAnim;
	float pumpAfterShot;  // m_flPumpTime after a shot that leaves shells in the tube
	float cycleTime;
	float idleLoaded, idleEmpty;    // the idle time after a shot, with shells left and without
	int kickGround[2], kickAir[2];  // the pitch kick's range, on ground and not
	float insertTime;
	bool drawsOnInsert;  // two engine random draws, unused, per inserted shell
	bool aimingInEvent;  // the event carries the aiming vector and 7 (else every parameter is 0)
	bool ejectsBrass;    // the shell is thrown 0.45 s after the shot
};

void ShotgunPrimaryAttack(CBasePlayerWeapon *weapon, const ShotgunRules &rules, unsigned short event, float &pumpTime);
void ShotgunReload(CBasePlayerWeapon *weapon, const ShotgunRules &rules);
void ShotgunIdle(CBasePlayerWeapon *weapon, const ShotgunRules &rules, float &pumpTime);
