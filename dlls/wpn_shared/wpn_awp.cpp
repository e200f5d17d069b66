#include "dlls/wpn_shared/snipers.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_AWP, "weapon_awp", 0, 2, "338Magnum", MAX_AMMO_338MAGNUM, 10, 10, 30, 0, "models/v_awp.mdl",
	"models/p_awp.mdl", "rifle", nullptr, nullptr, nullptr};

}  // namespace

void CAWP::Spawn()
{
	SpawnShape(this, kShape);
}

void CAWP::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireAWP = g_engfuncs.pfnPrecacheEvent(1, "events/awp.sc");
}

int CAWP::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CAWP::Deploy()
{
	return DeployShape(this, kShape, AWP_DRAW);
}

void CAWP::WeaponIdle() { FirearmIdle(this, AWP_IDLE); }
