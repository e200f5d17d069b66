/*
 * Smoke grenade: the item table and the animation numbers go to shared grenade helpers, and
 * WeaponIdle chooses among three of them on each idle call.
 */
#include "dlls/wpn_shared/grenade_throw.h"
#include "dlls/wpn_shared/grenades.h"

namespace {

const WeaponShape kShape = {WEAPON_SMOKEGRENADE, "weapon_smokegrenade", 3, 3, "SmokeGrenade", MAX_AMMO_SMOKEGRENADE, -1, 1, 1, 24, "models/v_smokegrenade.mdl", "models/p_smokegrenade.mdl", "grenade",
	"models/shield/v_shield_smokegrenade.mdl", "models/shield/p_shield_smokegrenade.mdl", "shieldgren"};

}  // namespace

void CSmokeGrenade::Spawn() { GrenadeSpawn(this, kShape); }

void CSmokeGrenade::Precache() { m_usCreateSmoke = g_engfuncs.pfnPrecacheEvent(1, "events/createsmoke.sc"); }

int CSmokeGrenade::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CSmokeGrenade::Deploy() { return GrenadeDeploy(this, kShape, SMOKEGRENADE_DRAW); }

void CSmokeGrenade::Holster(int skiplocal) { GrenadeHolster(this); }

void CSmokeGrenade::PrimaryAttack() { GrenadePullPin(this, SMOKEGRENADE_PINPULL); }

void CSmokeGrenade::SecondaryAttack() { ShieldSecondaryFire(SHIELDREN_UP, SHIELDREN_DOWN); }

bool CSmokeGrenade::ShieldSecondaryFire(int iUpAnim, int iDownAnim)
{
	return GrenadeShieldSecondaryFire(this, iUpAnim, iDownAnim);
}

void CSmokeGrenade::WeaponIdle()
{
	// Order matters here. The release-and-throw helper gets the first chance and ends the call
	// when it returns true. A positive m_flReleaseThrow then leads to a redraw, and the plain idle
	// plays only when neither applies.
	if (GrenadeReleaseAndThrow(this, SMOKEGRENADE_THROW))
		return;
	if (m_flReleaseThrow > 0)
	{
		GrenadeRedraw(this, SMOKEGRENADE_DRAW);
		return;
	}
	GrenadeIdleAfterADraw(this, SMOKEGRENADE_IDLE);
}
