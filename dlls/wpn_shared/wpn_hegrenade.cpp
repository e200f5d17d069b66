/*
 * Routes one grenade's entry points to the shared grenade helpers with kShape. PrimaryAttack pulls
 * the pin. WeaponIdle first tries to release and throw; if that fails and m_flReleaseThrow is
 * still positive, it redraws. Otherwise it plays the idle animation. Precache sets only the
 * explosion event.
 */
#include "dlls/wpn_shared/grenade_throw.h"
#include "dlls/wpn_shared/grenades.h"

namespace {

const WeaponShape kShape = {WEAPON_HEGRENADE, nullptr, 3, 1, "HEGrenade", MAX_AMMO_HEGRENADE, -1, 1, 2, 24, "models/v_hegrenade.mdl", "models/p_hegrenade.mdl", "grenade",
	"models/shield/v_shield_hegrenade.mdl", "models/shield/p_shield_hegrenade.mdl", "shieldgren"};

}  // namespace

void CHEGrenade::Spawn() { GrenadeSpawn(this, kShape); }

void CHEGrenade::Precache() { m_usCreateExplosion = g_engfuncs.pfnPrecacheEvent(1, "events/createexplo.sc"); }

int CHEGrenade::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CHEGrenade::Deploy() { return GrenadeDeploy(this, kShape, HEGRENADE_DRAW); }

void CHEGrenade::Holster(int skiplocal) { GrenadeHolster(this); }

void CHEGrenade::PrimaryAttack() { GrenadePullPin(this, HEGRENADE_PULLPIN); }

void CHEGrenade::SecondaryAttack() { ShieldSecondaryFire(SHIELDREN_UP, SHIELDREN_DOWN); }

bool CHEGrenade::ShieldSecondaryFire(int iUpAnim, int iDownAnim)
{
	return GrenadeShieldSecondaryFire(this, iUpAnim, iDownAnim);
}

void CHEGrenade::WeaponIdle()
{
	if (GrenadeReleaseAndThrow(this, HEGRENADE_THROW))
		return;
	// Reached only when the throw helper returned false.
	if (m_flReleaseThrow > 0)
	{
		GrenadeRedraw(this, HEGRENADE_DRAW);
		return;
	}
	// With no reserve left, or when the shield idle handled the frame, no idle animation plays.
	if (PrimaryReserve() == 0 || GrenadeShieldIdle(this))
		return;
	SendWeaponAnim(HEGRENADE_IDLE, UseDecrement());
	// The next idle comes after a random 10 to 15.
	m_flTimeWeaponIdle = g_engfuncs.pfnRandomFloat(10, 15);
}
