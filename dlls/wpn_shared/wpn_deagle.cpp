#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_DEAGLE, "weapon_deagle", 1, 1, "50AE", MAX_AMMO_50AE, 7, 7, 7, 0, "models/v_deagle.mdl",
	"models/p_deagle.mdl", "onehanded", "models/shield/v_shield_deagle.mdl", "models/shield/p_shield_deagle.mdl", "shieldgun"};

}  // namespace

void CDEAGLE::Spawn()
{
	SpawnShape(this, kShape);
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
	m_fMaxSpeed = 250;
}

void CDEAGLE::Precache()
{
	m_iShell = 0;
	m_usFireDeagle = g_engfuncs.pfnPrecacheEvent(1, "events/deagle.sc");
}

int CDEAGLE::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CDEAGLE::Deploy()
{
	return DeployShapeWithShield(this, kShape, DEAGLE_DRAW, SHIELDGUN_DRAW);
}

void CDEAGLE::WeaponIdle() { FirearmIdle(this, DEAGLE_IDLE1); }
