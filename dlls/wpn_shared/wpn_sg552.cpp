#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_SG552, "weapon_sg552", 0, 10, "556Nato", MAX_AMMO_556NATO, 30, 30, 25, 0, "models/v_sg552.mdl",
	"models/p_sg552.mdl", "mp5", nullptr, nullptr, nullptr};

}  // namespace

void CSG552::Spawn()
{
	SpawnShape(this, kShape);
}

void CSG552::Precache()
{
	m_iShell = 0;
	m_usFireSG552 = g_engfuncs.pfnPrecacheEvent(1, "events/sg552.sc");
}

int CSG552::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CSG552::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, SG552_DRAW);
}

void CSG552::WeaponIdle() { FirearmIdle(this, SG552_IDLE1); }
