#include "dlls/wpn_shared/shotguns.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_M3, "weapon_m3", 0, 5, "buckshot", MAX_AMMO_BUCKSHOT, 8, 8, 20, 0, "models/v_m3.mdl",
	"models/p_m3.mdl", "shotgun", nullptr, nullptr, nullptr};

}  // namespace

void CM3::Spawn()
{
	SpawnShape(this, kShape);
}

void CM3::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireM3 = g_engfuncs.pfnPrecacheEvent(1, "events/m3.sc");
}

int CM3::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CM3::Deploy()
{
	return DeployShape(this, kShape, M3_DRAW);
}

void CM3::WeaponIdle() { FirearmIdle(this, M3_IDLE, AUTOAIM_5DEGREES); }
