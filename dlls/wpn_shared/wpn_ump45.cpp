#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_UMP45, "weapon_ump45", 0, 15, "45ACP", MAX_AMMO_45ACP, 25, 25, 25, 0, "models/v_ump45.mdl",
	"models/p_ump45.mdl", "carbine", nullptr, nullptr, nullptr};

}  // namespace

void CUMP45::Spawn()
{
	SpawnShape(this, kShape);
}

void CUMP45::Precache()
{
	m_iShell = 0;
	m_usFireUMP45 = g_engfuncs.pfnPrecacheEvent(1, "events/ump45.sc");
}

int CUMP45::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CUMP45::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, UMP45_DRAW);
}

void CUMP45::WeaponIdle() { FirearmIdle(this, UMP45_IDLE1); }
