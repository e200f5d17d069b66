#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_P228, "weapon_p228", 1, 3, "357SIG", MAX_AMMO_357SIG, 13, 13, 5, 0, "models/v_p228.mdl",
	"models/p_p228.mdl", "onehanded", "models/shield/v_shield_p228.mdl", "models/shield/p_shield_p228.mdl", "shieldgun"};

}  // namespace

void CP228::Spawn()
{
	SpawnShape(this, kShape);
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
}

void CP228::Precache()
{
	m_iShell = 0;
	m_usFireP228 = g_engfuncs.pfnPrecacheEvent(1, "events/p228.sc");
}

int CP228::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CP228::Deploy()
{
	return DeployShapeWithShield(this, kShape, P228_DRAW, P228_SHIELD_DRAW);
}

void CP228::WeaponIdle() { FirearmIdle(this, P228_IDLE); }
