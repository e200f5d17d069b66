/*
 * Describes the box-fed machine gun as constant tables and forwards each entry point to the shared
 * automatic-fire helpers. Unlike the Galil here, PrimaryAttack makes no HeadUnderWater check.
 * AutomaticSpread turns kRules into a spread and cycle time, and M249Fire passes them, with the
 * plain shot and the precached event, to AutomaticFire. The table's three spray resets serve
 * Spawn, Deploy and the time after a reload.
 */
#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_M249, "weapon_m249", 0, 4, "556NatoBox", MAX_AMMO_556NATOBOX, 100, 100, 25, 0, "models/v_m249.mdl",
	"models/p_m249.mdl", "m249", nullptr, nullptr, nullptr};

// The reload line names no reserve member, where the other rifles here each name their ammunition.
// Spawn and Deploy keep the delay choice, while the after-reload reset clears it.
const AutomaticRules kRules = {
	{0.045, 0.5}, {0.045, 0.095}, {0.0, 0.03},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.1f,
	SprayCurve::CubedOverInteger, 175, 0.4, 0.9f,  // inaccuracy
	2, BULLET_PLAYER_556MM, 32, 0.97f,             // the bullets
	true, 512, true, 0, 100.0f, 1.6f,              // flash effect and value (before the gun position); event; idle
	RecoilOrder::GroundFirst, &kM249Recoil,
	nullptr, M249_RELOAD, 4.7f,            // reload
	{true, 0.2f, true, DelayFire::Keep},   // Spawn
	{true, 0.2f, true, DelayFire::Keep},   // Deploy
	{true, 0.2f, true, DelayFire::Clear},  // after a reload
	M249_IDLE1};

}  // namespace

void CM249::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CM249::Precache()
{
	m_iShell = 0;
	m_usFireM249 = g_engfuncs.pfnPrecacheEvent(1, "events/m249.sc");
}

int CM249::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CM249::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	iShellOn = 1;
	return DeployShape(this, kShape, M249_DRAW);
}

void CM249::PrimaryAttack()
{
	const SpreadAndCycle shot = AutomaticSpread(this, kRules);
	M249Fire(shot.spread, shot.cycleTime, 0);
}

void CM249::M249Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticFire(this, kRules, PlainShot(kRules), flSpread, flCycleTime, m_usFireM249);
}

void CM249::Reload() { AutomaticReload(this, kRules); }

void CM249::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
