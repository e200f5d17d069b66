/*
 * Describes one automatic weapon as constant tables and forwards each entry point to the shared
 * automatic-fire helpers. PrimaryAttack makes no HeadUnderWater check. AutomaticSpread turns
 * kRules into a spread and cycle time, and P90Fire passes them, with the plain shot and the event
 * from Precache, to AutomaticFire. Deploy applies the table's deploy reset before drawing.
 */
#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_P90, "weapon_p90", 0, 8, "57mm", MAX_AMMO_57MM, 50, 50, 26, 0, "models/v_p90.mdl",
	"models/p_p90.mdl", "carbine", nullptr, nullptr, nullptr};

// This is the only table here with the squared-over-integer curve and a 170 speed limit. Its delay
// choice is cleared on Spawn and Deploy but kept after a reload.
const AutomaticRules kRules = {
	{0.0, 0.3}, {0.0, 0.115}, {0.0, 0.045},  // spread: not on ground, above the speed limit, standing
	170.0f, 0.066f,
	SprayCurve::SquaredOverInteger, 175, 0.45, 1.0f,  // inaccuracy
	1, BULLET_PLAYER_57MM, 21, 0.885f,                // the bullets
	true, 128, true, 5, 100.0f, 2.0f,                 // flash effect and value (before the gun position); event; idle
	RecoilOrder::GroundFirst, &kP90Recoil,
	&CBaseEntity::ammo_57mm, P90_RELOAD, 3.4f,  // reload
	{true, 0.2f, true, DelayFire::Clear},       // Spawn
	{true, 0.2f, true, DelayFire::Clear},       // Deploy
	{true, 0.2f, true, DelayFire::Keep},        // after a reload
	P90_IDLE1};

}  // namespace

void CP90::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CP90::Precache()
{
	m_iShell = 0;
	m_usFireP90 = g_engfuncs.pfnPrecacheEvent(1, "events/p90.sc");
}

int CP90::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CP90::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	iShellOn = 1;
	return DeployShape(this, kShape, P90_DRAW);
}

void CP90::PrimaryAttack()
{
	const SpreadAndCycle shot = AutomaticSpread(this, kRules);
	P90Fire(shot.spread, shot.cycleTime, 0);
}

void CP90::P90Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticFire(this, kRules, PlainShot(kRules), flSpread, flCycleTime, m_usFireP90);
}

void CP90::Reload() { AutomaticReload(this, kRules); }

void CP90::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
