#include "dlls/wpn_shared/snipers.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_SG550, "weapon_sg550", 0, 16, "556Nato", MAX_AMMO_556NATO, 30, 30, 20, 0, "models/v_sg550.mdl",
	"models/p_sg550.mdl", "rifle", nullptr, nullptr, nullptr};

}  // namespace

void CSG550::Spawn()
{
	SpawnShape(this, kShape);
}

void CSG550::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireSG550 = g_engfuncs.pfnPrecacheEvent(1, "events/sg550.sc");
}

int CSG550::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CSG550::Deploy()
{
	return DeployShape(this, kShape, SG550_DRAW);
}

void CSG550::WeaponIdle() { FirearmIdle(this, SG550_IDLE); }
