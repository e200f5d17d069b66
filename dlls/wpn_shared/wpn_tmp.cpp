#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_TMP, "weapon_tmp", 0, 11, "9mm", MAX_AMMO_9MM, 30, 30, 25, 0, "models/v_tmp.mdl",
	"models/p_tmp.mdl", "onehanded", nullptr, nullptr, nullptr};

// The submachine guns tell only on ground from not: the two on-ground lines are the same.
const AutomaticRules kRules = {
	{0.0, 0.25}, {0.0, 0.03}, {0.0, 0.03},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.07f,
	SprayCurve::CubedOverInteger, 200, 0.55, 1.4f,  // inaccuracy
	1, BULLET_PLAYER_9MM, 20, 0.85f,                // the bullets
	false, kKeepFlash, true, 5, 100.0f, 2.0f,       // flash effect and value (before the gun position); event; idle
	RecoilOrder::GroundFirst, &kTMPRecoil,
	nullptr, TMP_RELOAD, 2.12f,            // reload
	{true, 0.2f, true, DelayFire::Clear},  // Spawn
	{true, 0.2f, true, DelayFire::Clear},  // Deploy
	{true, 0.2f, true, DelayFire::Keep},   // after a reload
	TMP_IDLE1};

}  // namespace

void CTMP::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CTMP::Precache()
{
	m_iShell = 0;
	m_usFireTMP = g_engfuncs.pfnPrecacheEvent(1, "events/tmp.sc");
}

int CTMP::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CTMP::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	iShellOn = 1;
	return DeployShape(this, kShape, TMP_DRAW);
}

void CTMP::PrimaryAttack()
{
	const SpreadAndCycle shot = AutomaticSpread(this, kRules);
	TMPFire(shot.spread, shot.cycleTime, 0);
}

void CTMP::TMPFire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticFire(this, kRules, PlainShot(kRules), flSpread, flCycleTime, m_usFireTMP);
}

void CTMP::Reload() { AutomaticReload(this, kRules); }

void CTMP::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
