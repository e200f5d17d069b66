#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_MP5N, "weapon_mp5navy", 0, 7, "9mm", MAX_AMMO_9MM, 30, 30, 25, 0, "models/v_mp5.mdl",
	"models/p_mp5.mdl", "mp5", nullptr, nullptr, nullptr};

}  // namespace

void CMP5N::Spawn()
{
	SpawnShape(this, kShape);
}

void CMP5N::Precache()
{
	m_iShell = 0;
	m_usFireMP5N = g_engfuncs.pfnPrecacheEvent(1, "events/mp5n.sc");
}

int CMP5N::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CMP5N::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, MP5N_DRAW);
}

void CMP5N::WeaponIdle() { FirearmIdle(this, MP5N_IDLE1); }
