#include "dlls/wpn_shared/snipers.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_SCOUT, "weapon_scout", 0, 9, "762Nato", MAX_AMMO_762NATO, 10, 10, 30, 0, "models/v_scout.mdl",
	"models/p_scout.mdl", "rifle", nullptr, nullptr, nullptr};

}  // namespace

void CSCOUT::Spawn()
{
	SpawnShape(this, kShape);
}

void CSCOUT::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireScout = g_engfuncs.pfnPrecacheEvent(1, "events/scout.sc");
}

int CSCOUT::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CSCOUT::Deploy()
{
	return DeployShape(this, kShape, SCOUT_DRAW);
}

void CSCOUT::WeaponIdle() { FirearmIdle(this, SCOUT_IDLE); }
