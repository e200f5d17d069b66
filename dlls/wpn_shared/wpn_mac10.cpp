#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_MAC10, "weapon_mac10", 0, 13, "45acp", MAX_AMMO_45ACP, 30, 30, 25, 0, "models/v_mac10.mdl",
	"models/p_mac10.mdl", "onehanded", nullptr, nullptr, nullptr};

}  // namespace

void CMAC10::Spawn()
{
	SpawnShape(this, kShape);
}

void CMAC10::Precache()
{
	m_iShell = 0;
	m_usFireMAC10 = g_engfuncs.pfnPrecacheEvent(1, "events/mac10.sc");
}

int CMAC10::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CMAC10::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, MAC10_DRAW);
}

void CMAC10::WeaponIdle() { FirearmIdle(this, MAC10_IDLE1); }
