#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_P90, "weapon_p90", 0, 8, "57mm", MAX_AMMO_57MM, 50, 50, 26, 0, "models/v_p90.mdl",
	"models/p_p90.mdl", "carbine", nullptr, nullptr, nullptr};

}  // namespace

void CP90::Spawn()
{
	SpawnShape(this, kShape);
}

void CP90::Precache()
{
	m_iShell = 0;
	m_usFireP90 = g_engfuncs.pfnPrecacheEvent(1, "events/p90.sc");
}

int CP90::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CP90::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, P90_DRAW);
}

void CP90::WeaponIdle() { FirearmIdle(this, P90_IDLE1); }
