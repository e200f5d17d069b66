/*
 * The AK-47 as an automatic rifle: a WeaponShape row and an AutomaticRules record drive the shared
 * automatic-fire helpers, and each method forwards to one of them. PrimaryAttack turns the
 * player's movement and spray state into a spread and a cycle time. AK47Fire then fires them
 * through AutomaticFire with the event that Precache registered. Deploy and Spawn apply the
 * record's spray resets before the models come up.
 */
#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_AK47, "weapon_ak47", 0, 1, "762Nato", MAX_AMMO_762NATO, 30, 30, 25, 0, "models/v_ak47.mdl",
	"models/p_ak47.mdl", "ak47", nullptr, nullptr, nullptr};

const AutomaticRules kRules = {
	{0.04, 0.4}, {0.04, 0.07}, {0.0, 0.0275},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.0955f,
	SprayCurve::CubedOverInteger, 200, 0.35, 1.25f,  // inaccuracy
	2, BULLET_PLAYER_762MM, 36, 0.98f,               // the bullets
	true, 512, false, 0, 100.0f, 1.9f,               // flash effect and value (before the gun position); event; idle
	RecoilOrder::SpeedFirst, &kAK47Recoil,
	&CBaseEntity::ammo_762nato, AK47_RELOAD, 2.45f,  // reload
	{true, 0.2f, true, DelayFire::Keep},             // Spawn
	{true, 0.2f, true, DelayFire::Keep},             // Deploy
	{true, 0.2f, true, DelayFire::Clear},            // after a reload
	AK47_IDLE1};

}  // namespace

void CAK47::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CAK47::Precache()
{
	m_iShell = 0;
	// AK47Fire plays its shot through this handle, so it has to be precached before any firing.
	m_usFireAK47 = g_engfuncs.pfnPrecacheEvent(1, "events/ak47.sc");
}

int CAK47::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CAK47::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	// The shell flag is raised again on every deploy.
	iShellOn = 1;
	return DeployShape(this, kShape, AK47_DRAW);
}

void CAK47::PrimaryAttack()
{
	const SpreadAndCycle shot = AutomaticSpread(this, kRules);
	// The spread and cycle time come from the movement cases in kRules; auto-aim is never asked
	// for.
	AK47Fire(shot.spread, shot.cycleTime, 0);
}

void CAK47::AK47Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticFire(this, kRules, PlainShot(kRules), flSpread, flCycleTime, m_usFireAK47);
}

void CAK47::Reload() { AutomaticReload(this, kRules); }

// The idle uses the default auto-aim cone and the record's idle animation.
void CAK47::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
