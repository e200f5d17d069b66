/*
 * Describes one automatic rifle as two constant tables and forwards each entry point to the shared
 * automatic-fire helpers with them. PrimaryAttack does nothing while HeadUnderWater holds.
 * Otherwise AutomaticSpread turns kRules into a spread and cycle time, and GalilFire passes these,
 * with the unchanged PlainShot of kRules and the event from Precache, to AutomaticFire. kRules
 * also carries the spray resets used on Spawn, on Deploy and after a reload.
 */
#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_GALIL, "weapon_galil", 0, 17, "556Nato", MAX_AMMO_556NATO, 35, 35, 25, 0, "models/v_galil.mdl",
	"models/p_galil.mdl", "ak47", nullptr, nullptr, nullptr};

const AutomaticRules kRules = {
	{0.04, 0.3}, {0.04, 0.07}, {0.0, 0.0375},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.0875f,
	SprayCurve::CubedOverInteger, 200, 0.35, 1.25f,  // inaccuracy
	2, BULLET_PLAYER_556MM, 30, 0.98f,               // the bullets
	true, 512, false, 0, 10000000.0f, 1.28f,         // flash effect and value (before the gun position); event; idle
	RecoilOrder::SpeedFirst, &kGalilM4A1Recoil,
	&CBaseEntity::ammo_556nato, GALIL_RELOAD, 2.45f,  // reload
	{false, 0.0f, false, DelayFire::Keep},            // Spawn
	{true, 0.2f, true, DelayFire::Keep},              // Deploy
	{true, 0.2f, true, DelayFire::Clear},             // after a reload
	GALIL_IDLE1};

}  // namespace

void CGalil::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CGalil::Precache()
{
	m_iShell = 0;
	m_usFireGalil = g_engfuncs.pfnPrecacheEvent(1, "events/galil.sc");
}

int CGalil::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CGalil::Deploy()
{
	// The deploy reset is applied before DeployShape runs, so it takes effect whatever the draw
	// returns.
	ApplySprayReset(this, kRules.deploy);
	iShellOn = 1;
	return DeployShape(this, kShape, GALIL_DRAW);
}

void CGalil::PrimaryAttack()
{
	if (HeadUnderWater(this))
		return;
	const SpreadAndCycle shot = AutomaticSpread(this, kRules);
	GalilFire(shot.spread, shot.cycleTime, 0);
}

void CGalil::GalilFire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticFire(this, kRules, PlainShot(kRules), flSpread, flCycleTime, m_usFireGalil);
}

void CGalil::Reload() { AutomaticReload(this, kRules); }

void CGalil::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
