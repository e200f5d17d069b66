#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_AUG, "weapon_aug", 0, 14, "556Nato", MAX_AMMO_556NATO, 30, 30, 25, 0, "models/v_aug.mdl",
	"models/p_aug.mdl", "carbine", nullptr, nullptr, nullptr};

}  // namespace

void CAUG::Spawn()
{
	SpawnShape(this, kShape);
}

void CAUG::Precache()
{
	m_iShell = 0;
	m_usFireAug = g_engfuncs.pfnPrecacheEvent(1, "events/aug.sc");
}

int CAUG::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CAUG::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, AUG_DRAW);
}

void CAUG::WeaponIdle() { FirearmIdle(this, AUG_IDLE1); }
