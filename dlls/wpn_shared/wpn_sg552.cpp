/*
 * Describes a scoped automatic rifle as two constant tables, kShape and kRules, and sends every
 * entry point to shared helpers that read them. A primary attack takes its spread and cycle time
 * from ScopedSpread and passes them through SG552Fire to AutomaticFire with the event index stored
 * by Precache, so Precache has to run before the first shot. Deploy applies the deploy reset
 * record before the shared draw.
 */
#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_SG552, "weapon_sg552", 0, 10, "556Nato", MAX_AMMO_556NATO, 30, 30, 25, 0, "models/v_sg552.mdl",
	"models/p_sg552.mdl", "mp5", nullptr, nullptr, nullptr};

// The three reset records near the end are used by Spawn, Deploy and the path after a reload. Only
// the one after a reload clears the delayed-fire state; the other two keep it.
const AutomaticRules kRules = {
	{0.035, 0.45}, {0.035, 0.075}, {0.0, 0.02},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.0825f,
	SprayCurve::CubedOverInteger, 220, 0.3, 1.0f,  // inaccuracy
	2, BULLET_PLAYER_556MM, 33, 0.955f,            // the bullets
	true, 512, true, 5, 100.0f, 2.0f,              // flash effect and value (before the gun position); event; idle
	RecoilOrder::SpeedFirst, &kSG552Recoil,
	&CBaseEntity::ammo_556nato, SG552_RELOAD, 3.0f,  // reload
	{true, 0.2f, true, DelayFire::Keep},             // Spawn
	{true, 0.2f, true, DelayFire::Keep},             // Deploy
	{true, 0.2f, true, DelayFire::Clear},            // after a reload
	SG552_IDLE1};

}  // namespace

void CSG552::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CSG552::Precache()
{
	m_iShell = 0;
	m_usFireSG552 = g_engfuncs.pfnPrecacheEvent(1, "events/sg552.sc");
}

int CSG552::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CSG552::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	iShellOn = 1;
	return DeployShape(this, kShape, SG552_DRAW);
}

void CSG552::PrimaryAttack()
{
	const SpreadAndCycle shot = ScopedSpread(this, kRules);
	SG552Fire(shot.spread, shot.cycleTime, 0);
}

void CSG552::SG552Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticFire(this, kRules, PlainShot(kRules), flSpread, flCycleTime, m_usFireSG552);
}

void CSG552::SecondaryAttack() { ToggleScope(this); }

void CSG552::Reload() { ScopedReload(this, kRules); }

void CSG552::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
