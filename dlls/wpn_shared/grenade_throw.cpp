/*
 * Shared grenade steps driven by two throw times: m_flStartThrow is nonzero from the pin pull
 * until the throw, and m_flReleaseThrow is -1 when ready, 0 while the button is held after the pin
 * pull, and the release time after that. GrenadePullPin starts the cycle, GrenadeReleaseAndThrow
 * ends it from the idle, and GrenadeRedraw follows the throw. Spawn and Holster put both times
 * back to ready; Deploy resets only the release time.
 */
#include "dlls/wpn_shared/grenade_throw.h"

#include "dlls/record_numbers.h"
#include "dlls/wpn_shared/grenades.h"

void GrenadeSpawn(CBasePlayerWeapon *grenade, const WeaponShape &shape)
{
	SpawnShape(grenade, shape);
	grenade->pev->dmg = 4;
	grenade->m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
	grenade->m_flStartThrow = 0;
	grenade->m_flReleaseThrow = -1;
}

BOOL GrenadeDeploy(CBasePlayerWeapon *grenade, const WeaponShape &shape, int drawAnim)
{
	grenade->m_flReleaseThrow = -1;
	return DeployShapeWithShield(grenade, shape, drawAnim, drawAnim);
}

void GrenadeHolster(CBasePlayerWeapon *grenade)
{
	grenade->m_pPlayer->m_flNextAttack = 0.5f;
	if (grenade->PrimaryReserve() == 0)
		grenade->m_pPlayer->pev->weapons &= ~(1 << grenade->m_iId);
	grenade->m_flStartThrow = 0;
	grenade->m_flReleaseThrow = -1;
}

void GrenadePullPin(CBasePlayerWeapon *grenade, int pinAnim)
{
	if (grenade->m_iWeaponState & WPNSTATE_SHIELD_DRAWN)
		return;
	// Both checks come before any state changes, so a refused press leaves both throw times
	// untouched.
	if (grenade->m_flStartThrow != 0 || grenade->PrimaryReserve() < 1)
		return;
	grenade->m_flReleaseThrow = 0;
	grenade->m_flStartThrow = gpGlobals->time;
	grenade->SendWeaponAnim(pinAnim, grenade->UseDecrement());
	grenade->m_flTimeWeaponIdle = 0.5f;
}

bool GrenadeReleaseAndThrow(CBasePlayerWeapon *grenade, int throwAnim)
{
	// The framework runs no idle while the button is held: the first idle is the release.
	if (grenade->m_flReleaseThrow == 0 && grenade->m_flStartThrow != 0)
		grenade->m_flReleaseThrow = gpGlobals->time;
	// Until the pin-pull's 0.5 s idle time has run out, the idle stops here, after the release has
	// already been marked.
	if (grenade->m_flTimeWeaponIdle > 0)
		return true;
	// With no pin pulled, false lets the caller's own idle continue.
	if (grenade->m_flStartThrow == 0)
		return false;

	CBasePlayer *const player = grenade->m_pPlayer;
	player->Radio("%!MRAD_FIREINHOLE", "#Fire_in_the_hole", 100, true);
	Vector angles = Vector(player->pev->v_angle) + Vector(player->pev->punchangle);
	// Rescales the pitch: looking up (negative) scales it by 80/90, looking down by 100/90, and 10
	// degrees are subtracted either way; -45 gives -50, 45 gives 40, and level 0 gives -10.
	angles.x = static_cast<float>(angles.x < 0 ? angles.x * 80.0 / 90.0 - 10.0 : angles.x * 100.0 / 90.0 - 10.0);
	UTIL_MakeVectors(angles);

	grenade->SendWeaponAnim(throwAnim, grenade->UseDecrement());
	grenade->SetShieldAnimExtension("shieldgren");
	grenade->m_flStartThrow = 0;
	grenade->m_flNextPrimaryAttack = grenade->GetNextAttackDelay(0.5f);
	grenade->m_flTimeWeaponIdle = 0.75f;
	int &reserve = grenade->PrimaryReserve();
	reserve = StepDown(reserve);
	// With the reserve at or below 0, primary, secondary and idle all wait 0.5 s, replacing the
	// 0.75 s idle set above.
	if (reserve <= 0)
	{
		grenade->m_flNextPrimaryAttack = grenade->m_flNextSecondaryAttack = grenade->m_flTimeWeaponIdle =
			grenade->GetNextAttackDelay(0.5f);
	}
	grenade->ResetShieldAnimExtension("shieldgren");
	return true;
}

void GrenadeRedraw(CBasePlayerWeapon *grenade, int drawAnim)
{
	grenade->m_flStartThrow = 0;
	// A grenade left redraws with a 10 to 15 s idle and the release time back to -1; on retiring,
	// m_flReleaseThrow keeps the release time.
	if (grenade->PrimaryReserve() > 0)
	{
		grenade->SendWeaponAnim(drawAnim, grenade->UseDecrement());
		grenade->m_flTimeWeaponIdle = g_engfuncs.pfnRandomFloat(10, 15);
		grenade->m_flReleaseThrow = -1;
	}
	else
	{
		grenade->RetireWeapon();
	}
}

bool GrenadeShieldIdle(CBasePlayerWeapon *grenade)
{
	if (!grenade->m_pPlayer->HasShield())
		return false;
	grenade->m_flTimeWeaponIdle = 20;
	if (grenade->m_iWeaponState & WPNSTATE_SHIELD_DRAWN)
		grenade->SendWeaponAnim(SHIELDREN_IDLE, grenade->UseDecrement());
	return true;
}

void GrenadeIdleAfterADraw(CBasePlayerWeapon *grenade, int idleAnim)
{
	if (grenade->PrimaryReserve() == 0)
		return;
	// The random draw is taken before the shield test, so it is consumed with or without a shield.
	const float r = g_engfuncs.pfnRandomFloat(0, 1);
	if (GrenadeShieldIdle(grenade))
		return;
	// An r of at most 0.75 gives 10 to 15 s; above that it gives 2.5 s.
	grenade->m_flTimeWeaponIdle = r <= 0.75f ? g_engfuncs.pfnRandomFloat(10, 15) : 2.5f;
	grenade->SendWeaponAnim(idleAnim, grenade->UseDecrement());
}

bool GrenadeShieldSecondaryFire(CBasePlayerWeapon *grenade, int iUpAnim, int iDownAnim)
{
	// Refused while a pin is pulled, that is, while the start time is above 0.
	if (!grenade->m_pPlayer->HasShield() || grenade->m_flStartThrow > 0)
		return false;
	grenade->ToggleShield(iUpAnim, iDownAnim, "shieldgren");
	grenade->m_pPlayer->ResetMaxSpeed();
	// Secondary waits a plain 0.4 and idle 0.6, while primary's 0.4 goes through
	// GetNextAttackDelay.
	grenade->m_flNextSecondaryAttack = 0.4f;
	grenade->m_flNextPrimaryAttack = grenade->GetNextAttackDelay(0.4f);
	grenade->m_flTimeWeaponIdle = 0.6f;
	return true;
}
