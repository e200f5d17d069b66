#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_GLOCK18, "weapon_glock18", 1, 2, "9mm", MAX_AMMO_9MM, 20, 20, 5, 0, "models/v_glock18.mdl",
	"models/p_glock18.mdl", "onehanded", "models/shield/v_shield_glock18.mdl", "models/shield/p_shield_glock18.mdl", "shieldgun"};

}  // namespace

void CGLOCK18::Spawn()
{
	SpawnShape(this, kShape);
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
}

void CGLOCK18::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireGlock18 = g_engfuncs.pfnPrecacheEvent(1, "events/glock18.sc");
}

int CGLOCK18::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CGLOCK18::Deploy()
{
	const int draw = g_engfuncs.pfnRandomLong(0, 1) ? GLOCK18_DRAW : GLOCK18_DRAW2;
	return DeployShapeWithShield(this, kShape, draw, GLOCK18_SHIELD_DRAW);
}

void CGLOCK18::WeaponIdle() { FirearmIdle(this, GLOCK18_IDLE1); }
