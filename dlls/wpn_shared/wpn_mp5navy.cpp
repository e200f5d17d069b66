#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_MP5N, "weapon_mp5navy", 0, 7, "9mm", MAX_AMMO_9MM, 30, 30, 25, 0, "models/v_mp5.mdl",
	"models/p_mp5.mdl", "mp5", nullptr, nullptr, nullptr};

// The submachine guns tell only on ground from not: the two on-ground lines are the same.
const AutomaticRules kRules = {
	{0.0, 0.2}, {0.0, 0.04}, {0.0, 0.04},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.075f,
	SprayCurve::SquaredOverReal, 220.1, 0.45, 0.75f,  // inaccuracy
	1, BULLET_PLAYER_9MM, 26, 0.84f,                  // the bullets
	true, 128, false, 0, 100.0f, 2.0f,                // flash effect and value (before the gun position); event; idle
	RecoilOrder::GroundFirst, &kMP5NRecoil,
	&CBaseEntity::ammo_9mm, MP5N_RELOAD, 2.63f,  // reload
	{true, 0.0f, false, DelayFire::Clear},       // Spawn
	{true, 0.0f, false, DelayFire::Clear},       // Deploy
	{true, 0.0f, true, DelayFire::Keep},         // after a reload
	MP5N_IDLE1};

}  // namespace

void CMP5N::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CMP5N::Precache()
{
	m_iShell = 0;
	m_usFireMP5N = g_engfuncs.pfnPrecacheEvent(1, "events/mp5n.sc");
}

int CMP5N::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CMP5N::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	iShellOn = 1;
	return DeployShape(this, kShape, MP5N_DRAW);
}

void CMP5N::PrimaryAttack()
{
	const SpreadAndCycle shot = AutomaticSpread(this, kRules);
	MP5NFire(shot.spread, shot.cycleTime, 0);
}

void CMP5N::MP5NFire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticFire(this, kRules, PlainShot(kRules), flSpread, flCycleTime, m_usFireMP5N);
}

void CMP5N::Reload() { AutomaticReload(this, kRules); }

void CMP5N::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
