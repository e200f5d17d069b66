#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_MAC10, "weapon_mac10", 0, 13, "45acp", MAX_AMMO_45ACP, 30, 30, 25, 0, "models/v_mac10.mdl",
	"models/p_mac10.mdl", "onehanded", nullptr, nullptr, nullptr};

// The submachine guns tell only on ground from not: the two on-ground lines are the same.
const AutomaticRules kRules = {
	{0.0, 0.375}, {0.0, 0.03}, {0.0, 0.03},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.07f,
	SprayCurve::CubedOverInteger, 200, 0.6, 1.65f,  // inaccuracy
	1, BULLET_PLAYER_45ACP, 29, 0.82f,              // the bullets
	true, 128, true, 0, 100.0f, 2.0f,               // flash effect and value (before the gun position); event; idle
	RecoilOrder::GroundFirst, &kMAC10Recoil,
	&CBaseEntity::ammo_45acp, MAC10_RELOAD, 3.15f,  // reload
	{true, 0.15f, false, DelayFire::Clear},         // Spawn
	{true, 0.15f, false, DelayFire::Clear},         // Deploy
	{true, 0.0f, true, DelayFire::Keep},            // after a reload
	MAC10_IDLE1};

}  // namespace

void CMAC10::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CMAC10::Precache()
{
	m_iShell = 0;
	m_usFireMAC10 = g_engfuncs.pfnPrecacheEvent(1, "events/mac10.sc");
}

int CMAC10::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CMAC10::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	iShellOn = 1;
	return DeployShape(this, kShape, MAC10_DRAW);
}

void CMAC10::PrimaryAttack()
{
	const SpreadAndCycle shot = AutomaticSpread(this, kRules);
	MAC10Fire(shot.spread, shot.cycleTime, 0);
}

void CMAC10::MAC10Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticFire(this, kRules, PlainShot(kRules), flSpread, flCycleTime, m_usFireMAC10);
}

void CMAC10::Reload() { AutomaticReload(this, kRules); }

void CMAC10::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
