#include "dlls/wpn_shared/shotguns.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_XM1014, nullptr, 0, 12, "buckshot", MAX_AMMO_BUCKSHOT, 7, 7, 20, 0, "models/v_xm1014.mdl",
	"models/p_xm1014.mdl", "m249", nullptr, nullptr, nullptr};

}  // namespace

void CXM1014::Spawn()
{
	SpawnShape(this, kShape);
}

void CXM1014::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireXM1014 = g_engfuncs.pfnPrecacheEvent(1, "events/xm1014.sc");
}

int CXM1014::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CXM1014::Deploy()
{
	return DeployShape(this, kShape, XM1014_DRAW);
}

void CXM1014::WeaponIdle() { FirearmIdle(this, XM1014_IDLE, AUTOAIM_5DEGREES); }
