#include "dlls/wpn_shared/snipers.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_G3SG1, "weapon_g3sg1", 0, 3, "762Nato", MAX_AMMO_762NATO, 20, 20, 20, 0, "models/v_g3sg1.mdl",
	"models/p_g3sg1.mdl", "mp5", nullptr, nullptr, nullptr};

}  // namespace

void CG3SG1::Spawn()
{
	SpawnShape(this, kShape);
}

void CG3SG1::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireG3SG1 = g_engfuncs.pfnPrecacheEvent(1, "events/g3sg1.sc");
}

int CG3SG1::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CG3SG1::Deploy()
{
	return DeployShape(this, kShape, G3SG1_DRAW);
}

void CG3SG1::WeaponIdle() { FirearmIdle(this, G3SG1_IDLE); }
