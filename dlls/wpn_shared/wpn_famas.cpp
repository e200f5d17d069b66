#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_FAMAS, "weapon_famas", 0, 18, "556Nato", MAX_AMMO_556NATO, 25, 25, 75, 0, "models/v_famas.mdl",
	"models/p_famas.mdl", "carbine", nullptr, nullptr, nullptr};

}  // namespace

void CFamas::Spawn()
{
	SpawnShape(this, kShape);
}

void CFamas::Precache()
{
	m_iShell = 0;
	m_usFireFamas = g_engfuncs.pfnPrecacheEvent(1, "events/famas.sc");
}

int CFamas::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CFamas::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, FAMAS_DRAW);
}

void CFamas::WeaponIdle() { FirearmIdle(this, FAMAS_IDLE1); }
