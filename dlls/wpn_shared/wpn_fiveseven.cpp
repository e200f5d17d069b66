#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_FIVESEVEN, "weapon_fiveseven", 1, 6, "57mm", MAX_AMMO_57MM, 20, 20, 5, 0, "models/v_fiveseven.mdl",
	"models/p_fiveseven.mdl", "onehanded", "models/shield/v_shield_fiveseven.mdl", "models/shield/p_shield_fiveseven.mdl", "shieldgun"};

}  // namespace

void CFiveSeven::Spawn()
{
	SpawnShape(this, kShape);
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
}

void CFiveSeven::Precache()
{
	m_iShell = 0;
	m_usFireFiveSeven = g_engfuncs.pfnPrecacheEvent(1, "events/fiveseven.sc");
}

int CFiveSeven::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CFiveSeven::Deploy()
{
	return DeployShapeWithShield(this, kShape, FIVESEVEN_DRAW, FIVESEVEN_SHIELD_DRAW);
}

void CFiveSeven::WeaponIdle() { FirearmIdle(this, FIVESEVEN_IDLE); }
