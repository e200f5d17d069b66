#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_M4A1, "weapon_m4a1", 0, 6, "556Nato", MAX_AMMO_556NATO, 30, 30, 25, 0, "models/v_m4a1.mdl",
	"models/p_m4a1.mdl", "rifle", nullptr, nullptr, nullptr};

}  // namespace

void CM4A1::Spawn()
{
	SpawnShape(this, kShape);
}

void CM4A1::Precache()
{
	m_iShell = 0;
	m_usFireM4A1 = g_engfuncs.pfnPrecacheEvent(1, "events/m4a1.sc");
}

int CM4A1::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CM4A1::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, (m_iWeaponState & WPNSTATE_M4A1_SILENCED) ? M4A1_DRAW : M4A1_UNSIL_DRAW);
}

void CM4A1::WeaponIdle() { FirearmIdle(this, M4A1_IDLE); }
