#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_M249, "weapon_m249", 0, 4, "556NatoBox", MAX_AMMO_556NATOBOX, 100, 100, 25, 0, "models/v_m249.mdl",
	"models/p_m249.mdl", "m249", nullptr, nullptr, nullptr};

}  // namespace

void CM249::Spawn()
{
	SpawnShape(this, kShape);
}

void CM249::Precache()
{
	m_iShell = 0;
	m_usFireM249 = g_engfuncs.pfnPrecacheEvent(1, "events/m249.sc");
}

int CM249::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CM249::Deploy()
{
	iShellOn = 1;
	return DeployShape(this, kShape, M249_DRAW);
}

void CM249::WeaponIdle() { FirearmIdle(this, M249_IDLE1); }
