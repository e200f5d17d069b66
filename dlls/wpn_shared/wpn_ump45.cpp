#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_UMP45, "weapon_ump45", 0, 15, "45ACP", MAX_AMMO_45ACP, 25, 25, 25, 0, "models/v_ump45.mdl",
	"models/p_ump45.mdl", "carbine", nullptr, nullptr, nullptr};

// The submachine guns tell only on ground from not: the two on-ground lines are the same.
const AutomaticRules kRules = {
	{0.0, 0.24}, {0.0, 0.04}, {0.0, 0.04},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.1f,
	SprayCurve::SquaredOverInteger, 210, 0.5, 1.0f,  // inaccuracy
	1, BULLET_PLAYER_45ACP, 30, 0.82f,               // the bullets
	true, 128, false, 0, 100.0f, 2.0f,               // flash effect and value (before the gun position); event; idle
	RecoilOrder::GroundFirst, &kUMP45Recoil,
	&CBaseEntity::ammo_45acp, UMP45_RELOAD, 3.5f,  // reload
	{true, 0.0f, false, DelayFire::Clear},         // Spawn
	{true, 0.0f, false, DelayFire::Clear},         // Deploy
	{true, 0.0f, true, DelayFire::Keep},           // after a reload
	UMP45_IDLE1};

}  // namespace

void CUMP45::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CUMP45::Precache()
{
	m_iShell = 0;
	m_usFireUMP45 = g_engfuncs.pfnPrecacheEvent(1, "events/ump45.sc");
}

int CUMP45::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CUMP45::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	iShellOn = 1;
	return DeployShape(this, kShape, UMP45_DRAW);
}

void CUMP45::PrimaryAttack()
{
	const SpreadAndCycle shot = AutomaticSpread(this, kRules);
	UMP45Fire(shot.spread, shot.cycleTime, 0);
}

void CUMP45::UMP45Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticFire(this, kRules, PlainShot(kRules), flSpread, flCycleTime, m_usFireUMP45);
}

void CUMP45::Reload() { AutomaticReload(this, kRules); }

void CUMP45::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
