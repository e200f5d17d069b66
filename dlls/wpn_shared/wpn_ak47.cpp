#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_AK47, "weapon_ak47", 0, 1, "762Nato", MAX_AMMO_762NATO, 30, 30, 25, 0, "models/v_ak47.mdl",
	"models/p_ak47.mdl", "ak47", nullptr, nullptr, nullptr};

}  // namespace

void CAK47::Spawn()
{
	SpawnShape(this, kShape);
}

void CAK47::Precache()
{
	m_iShell = 0;
	m_usFireAK47 = g_engfuncs.pfnPrecacheEvent(1, "events/ak47.sc");
}

int CAK47::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CAK47::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, AK47_DRAW);
}

void CAK47::WeaponIdle() { FirearmIdle(this, AK47_IDLE1); }
