/*
 * The AUG as an automatic rifle with a scope. It shares the AK-47's pattern of a shape row, a
 * rules record and forwarding methods. PrimaryAttack takes its spread from ScopedSpread rather
 * than AutomaticSpread. SecondaryAttack toggles the scope, and Reload goes through ScopedReload,
 * so the scoped view and the rifle's spread stay tied together.
 */
#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_AUG, "weapon_aug", 0, 14, "556Nato", MAX_AMMO_556NATO, 30, 30, 25, 0, "models/v_aug.mdl",
	"models/p_aug.mdl", "carbine", nullptr, nullptr, nullptr};

const AutomaticRules kRules = {
	{0.035, 0.4}, {0.035, 0.07}, {0.0, 0.02},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.0825f,
	SprayCurve::CubedOverInteger, 215, 0.3, 1.0f,  // inaccuracy
	2, BULLET_PLAYER_556MM, 32, 0.96f,             // the bullets
	true, 512, true, 0, 100.0f, 1.9f,              // flash effect and value (before the gun position); event; idle
	RecoilOrder::SpeedFirst, &kAUGFamasRecoil,
	&CBaseEntity::ammo_556nato, AUG_RELOAD, 3.3f,  // reload
	{true, 0.2f, true, DelayFire::Keep},           // Spawn
	{true, 0.2f, true, DelayFire::Keep},           // Deploy
	{true, 0.0f, true, DelayFire::Clear},          // after a reload
	AUG_IDLE1};

}  // namespace

void CAUG::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CAUG::Precache()
{
	m_iShell = 0;
	// AUGFire depends on this handle, so Precache must have run before the first shot.
	m_usFireAug = g_engfuncs.pfnPrecacheEvent(1, "events/aug.sc");
}

int CAUG::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CAUG::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	// The shell flag is raised again on each deploy, after the spray reset.
	iShellOn = 1;
	return DeployShape(this, kShape, AUG_DRAW);
}

void CAUG::PrimaryAttack()
{
	// ScopedSpread lets the scope state choose the spread and cycle time before the shot.
	const SpreadAndCycle shot = ScopedSpread(this, kRules);
	AUGFire(shot.spread, shot.cycleTime, 0);
}

void CAUG::AUGFire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticFire(this, kRules, PlainShot(kRules), flSpread, flCycleTime, m_usFireAug);
}

// Each press flips between scoped and unscoped.
void CAUG::SecondaryAttack() { ToggleScope(this); }

// ScopedReload applies the same reload rules through the scope-aware path, so a reload can also
// deal with the zoom.
void CAUG::Reload() { ScopedReload(this, kRules); }

void CAUG::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
