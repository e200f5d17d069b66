#include "dlls/wpn_shared/shotgun_fire.h"
#include "dlls/wpn_shared/shotguns.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_XM1014, nullptr, 0, 12, "buckshot", MAX_AMMO_BUCKSHOT, 7, 7, 20, 0, "models/v_xm1014.mdl",
	"models/p_xm1014.mdl", "m249", nullptr, nullptr, nullptr};

// animations; pump time, cycle, idle with shells and without; kicks on ground and in the
// air; insert time; random draws, event, brass
const ShotgunRules kRules = {XM1014_START_RELOAD, XM1014_RELOAD, XM1014_PUMP, XM1014_IDLE, 0.125f, 0.25f, 2.25f, 0.75f, {3, 5}, {7, 10}, 0.3f, true, true, false};

}  // namespace

void CXM1014::Spawn() { SpawnShape(this, kShape); }

void CXM1014::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireXM1014 = g_engfuncs.pfnPrecacheEvent(1, "events/xm1014.sc");
}

int CXM1014::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CXM1014::Deploy() { return DeployShape(this, kShape, XM1014_DRAW); }

void CXM1014::PrimaryAttack() { ShotgunPrimaryAttack(this, kRules, m_usFireXM1014, m_flPumpTime); }

void CXM1014::Reload() { ShotgunReload(this, kRules); }

void CXM1014::WeaponIdle() { ShotgunIdle(this, kRules, m_flPumpTime); }
