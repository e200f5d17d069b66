/*
 * Builds the common parts of a weapon class from its WeaponShape row. Spawning sets the class
 * name, precaches, then stores the identifier and spawn ammunition. Item information copies the
 * row, and deploying picks the plain or the shield models. Idling resets the empty sound and runs
 * the auto-aim query before checking the idle timer, so every firearm idle goes through the same
 * start.
 */
#include "dlls/wpn_shared/weapon_shape.h"

void SpawnShape(CBasePlayerWeapon *weapon, const WeaponShape &shape)
{
	// A row with a null class name keeps whatever class name the entity already has, as the C4
	// does.
	if (shape.className != nullptr)
		weapon->pev->classname = MAKE_STRING(shape.className);
	// Precache runs before the identifier and ammunition are stored, so it cannot rely on them
	// being set.
	weapon->Precache();
	weapon->m_iId = shape.id;
	weapon->m_iDefaultAmmo = shape.defaultAmmo;
}

int ItemInfoOfShape(CBasePlayerWeapon *weapon, const WeaponShape &shape, ItemInfo *p)
{
	p->pszName = STRING(weapon->pev->classname);
	p->pszAmmo1 = shape.ammo1;
	p->iMaxAmmo1 = shape.maxAmmo1;
	p->pszAmmo2 = nullptr;
	p->iMaxAmmo2 = -1;
	p->iMaxClip = shape.maxClip;
	p->iSlot = shape.slot;
	p->iPosition = shape.position;
	// This also writes the identifier back into the weapon, so asking for the item information
	// fixes m_iId even if Spawn never ran.
	p->iId = weapon->m_iId = shape.id;
	p->iFlags = shape.flags;
	p->iWeight = shape.weight;
	return 1;
}

BOOL DeployShape(CBasePlayerWeapon *weapon, const WeaponShape &shape, int drawAnim)
{
	return weapon->DefaultDeploy(shape.viewModel, shape.weaponModel, drawAnim, shape.animExt, weapon->UseDecrement() != 0);
}

BOOL DeployShapeWithShield(CBasePlayerWeapon *weapon, const WeaponShape &shape, int drawAnim, int shieldDrawAnim)
{
	// The shield is lowered on every deploy, even when the player has none, so no weapon starts
	// with the shield-drawn bit or a drawn flag left over from before.
	weapon->m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
	weapon->m_fMaxSpeed = 250;
	weapon->m_pPlayer->m_bShieldDrawn = false;
	if (weapon->m_pPlayer->HasShield())
	{
		return weapon->DefaultDeploy(shape.shieldViewModel, shape.shieldWeaponModel, shieldDrawAnim, shape.shieldAnimExt,
			weapon->UseDecrement() != 0);
	}
	return DeployShape(weapon, shape, drawAnim);
}

bool IdleTimeRanOut(CBasePlayerWeapon *weapon, float autoaimSine)
{
	weapon->ResetEmptySound();
	weapon->m_pPlayer->GetAutoaimVector(autoaimSine);
	return weapon->m_flTimeWeaponIdle <= 0;
}

void FirearmIdle(CBasePlayerWeapon *weapon, int idleAnim, float autoaimSine)
{
	if (!IdleTimeRanOut(weapon, autoaimSine))
		return;
	// Each idle animation holds off the next one for 20 seconds.
	weapon->m_flTimeWeaponIdle = 20;
	weapon->SendWeaponAnim(idleAnim, weapon->UseDecrement());
}
