#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_TMP, "weapon_tmp", 0, 11, "9mm", MAX_AMMO_9MM, 30, 30, 25, 0, "models/v_tmp.mdl",
	"models/p_tmp.mdl", "onehanded", nullptr, nullptr, nullptr};

}  // namespace

void CTMP::Spawn()
{
	SpawnShape(this, kShape);
}

void CTMP::Precache()
{
	m_iShell = 0;
	m_usFireTMP = g_engfuncs.pfnPrecacheEvent(1, "events/tmp.sc");
}

int CTMP::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CTMP::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, TMP_DRAW);
}

void CTMP::WeaponIdle() { FirearmIdle(this, TMP_IDLE1); }
