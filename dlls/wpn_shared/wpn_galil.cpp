#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_GALIL, "weapon_galil", 0, 17, "556Nato", MAX_AMMO_556NATO, 35, 35, 25, 0, "models/v_galil.mdl",
	"models/p_galil.mdl", "ak47", nullptr, nullptr, nullptr};

}  // namespace

void CGalil::Spawn()
{
	SpawnShape(this, kShape);
}

void CGalil::Precache()
{
	m_iShell = 0;
	m_usFireGalil = g_engfuncs.pfnPrecacheEvent(1, "events/galil.sc");
}

int CGalil::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CGalil::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, GALIL_DRAW);
}

void CGalil::WeaponIdle() { FirearmIdle(this, GALIL_IDLE1); }
