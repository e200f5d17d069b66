#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_ELITE, "weapon_elite", 1, 5, "9mm", MAX_AMMO_9MM, 30, 30, 5, 0, "models/v_elite.mdl",
	"models/p_elite.mdl", "dualpistols", nullptr, nullptr, nullptr};

}  // namespace

void CELITE::Spawn()
{
	SpawnShape(this, kShape);
}

void CELITE::Precache()
{
	m_iShell = 0;
	m_usFireELITE_LEFT = g_engfuncs.pfnPrecacheEvent(1, "events/elite_left.sc");
	m_usFireELITE_RIGHT = g_engfuncs.pfnPrecacheEvent(1, "events/elite_right.sc");
}

int CELITE::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CELITE::Deploy()
{
	return DeployShape(this, kShape, ELITE_DRAW);
}

void CELITE::WeaponIdle() { FirearmIdle(this, ELITE_IDLE); }
