/*
 * The flashbang as a throwable grenade whose methods all forward to the shared grenade helpers.
 * PrimaryAttack pulls the pin, and WeaponIdle throws once the release comes. After a throw,
 * WeaponIdle retires the weapon; otherwise it plays the idle that follows a draw. SecondaryAttack
 * raises or lowers the shield through the grenade's own shield handling.
 */
#include "dlls/wpn_shared/grenade_throw.h"
#include "dlls/wpn_shared/grenades.h"

namespace {

const WeaponShape kShape = {WEAPON_FLASHBANG, "weapon_flashbang", 3, 2, "Flashbang", MAX_AMMO_FLASHBANG, -1, 1, 1, 24, "models/v_flashbang.mdl", "models/p_flashbang.mdl", "grenade",
	"models/shield/v_shield_flashbang.mdl", "models/shield/p_shield_flashbang.mdl", "shieldgren"};

}  // namespace

void CFlashbang::Spawn() { GrenadeSpawn(this, kShape); }

int CFlashbang::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CFlashbang::Deploy() { return GrenadeDeploy(this, kShape, FLASHBANG_DRAW); }

void CFlashbang::Holster(int skiplocal) { GrenadeHolster(this); }

void CFlashbang::PrimaryAttack() { GrenadePullPin(this, FLASHBANG_PULLPIN); }

void CFlashbang::SecondaryAttack() { ShieldSecondaryFire(SHIELDREN_UP, SHIELDREN_DOWN); }

// The override sends the shield toggle through the grenade helper rather than the firearm one.
bool CFlashbang::ShieldSecondaryFire(int iUpAnim, int iDownAnim)
{
	return GrenadeShieldSecondaryFire(this, iUpAnim, iDownAnim);
}

void CFlashbang::WeaponIdle()
{
	// A true result means this idle made the throw, so nothing else runs.
	if (GrenadeReleaseAndThrow(this, FLASHBANG_THROW))
		return;
	if (m_flReleaseThrow > 0)
	{
		// The release time stays: every later idle comes back here, and the flashbang shows
		// no redraw until it is deployed again.
		m_flStartThrow = 0;
		RetireWeapon();
		return;
	}
	// Only reached when no throw is pending or done.
	GrenadeIdleAfterADraw(this, FLASHBANG_IDLE);
}
