#include "dlls/wpn_shared/shotgun_fire.h"
#include "dlls/wpn_shared/shotguns.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_M3, "weapon_m3", 0, 5, "buckshot", MAX_AMMO_BUCKSHOT, 8, 8, 20, 0, "models/v_m3.mdl",
	"models/p_m3.mdl", "shotgun", nullptr, nullptr, nullptr};

// animations; pump time, cycle, idle with shells and without; kicks on ground and in the
// air; insert time; random draws, event, brass
const ShotgunRules kRules = {M3_START_RELOAD, M3_RELOAD, M3_PUMP, M3_IDLE, 0.5f, 0.875f, 2.5f, 0.875f, {4, 6}, {8, 11}, 0.45f, false, false, true};

}  // namespace

void CM3::Spawn() { SpawnShape(this, kShape); }

void CM3::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireM3 = g_engfuncs.pfnPrecacheEvent(1, "events/m3.sc");
}

int CM3::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CM3::Deploy() { return DeployShape(this, kShape, M3_DRAW); }

void CM3::PrimaryAttack() { ShotgunPrimaryAttack(this, kRules, m_usFireM3, m_flPumpTime); }

void CM3::Reload() { ShotgunReload(this, kRules); }

void CM3::WeaponIdle() { ShotgunIdle(this, kRules, m_flPumpTime); }
