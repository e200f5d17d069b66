#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_USP, "weapon_usp", 1, 4, "45ACP", MAX_AMMO_45ACP, 12, 12, 5, 0, "models/v_usp.mdl",
	"models/p_usp.mdl", "onehanded", "models/shield/v_shield_usp.mdl", "models/shield/p_shield_usp.mdl", "shieldgun"};

}  // namespace

void CUSP::Spawn()
{
	SpawnShape(this, kShape);
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
}

void CUSP::Precache()
{
	m_iShell = 0;
	m_usFireUSP = g_engfuncs.pfnPrecacheEvent(1, "events/usp.sc");
}

int CUSP::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CUSP::Deploy()
{
	return DeployShapeWithShield(this, kShape, (m_iWeaponState & WPNSTATE_USP_SILENCED) ? USP_DRAW : USP_UNSIL_DRAW, USP_SHIELD_DRAW);
}

void CUSP::WeaponIdle() { FirearmIdle(this, USP_IDLE); }
