/*
 * Describes one automatic rifle with a detachable silencer, whose state is the
 * WPNSTATE_M4A1_SILENCED bit that SecondaryAttack flips through ToggleSilencer. Each call reads
 * Silenced() afresh. Deploy, Reload and WeaponIdle use it to choose the silenced or plain
 * animation, PrimaryAttack to pick the standing spread line, and M4A1Fire to change the shot.
 * Spread and cycle time flow from AutomaticSpread through M4A1Fire to AutomaticFire, with the
 * event set in Precache.
 */
#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_M4A1, "weapon_m4a1", 0, 6, "556Nato", MAX_AMMO_556NATO, 30, 30, 25, 0, "models/v_m4a1.mdl",
	"models/p_m4a1.mdl", "rifle", nullptr, nullptr, nullptr};

const AutomaticRules kRules = {
	{0.035, 0.4}, {0.035, 0.07}, {0.0, 0.02},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.0875f,
	SprayCurve::CubedOverInteger, 220, 0.3, 1.0f,  // inaccuracy
	2, BULLET_PLAYER_556MM, 32, 0.97f,             // the bullets
	true, 512, true, 0, 100.0f, 1.5f,              // flash effect and value (before the gun position); event; idle
	RecoilOrder::SpeedFirst, &kGalilM4A1Recoil,
	&CBaseEntity::ammo_556nato, M4A1_UNSIL_RELOAD, 3.05f,  // reload
	{true, 0.2f, true, DelayFire::Set},                    // Spawn
	{true, 0.2f, true, DelayFire::Set},                    // Deploy
	{true, 0.2f, true, DelayFire::Clear},                  // after a reload
	M4A1_UNSIL_IDLE};

// The silencer changes the standing spread and the shot (damage, range, event, no flash).
const SpreadLine kSilencedStanding = {0.0, 0.025};

}  // namespace

void CM4A1::Spawn() { AutomaticSpawn(this, kShape, kRules); }

void CM4A1::Precache()
{
	m_iShell = 0;
	m_usFireM4A1 = g_engfuncs.pfnPrecacheEvent(1, "events/m4a1.sc");
}

int CM4A1::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CM4A1::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	iShellOn = 1;
	return DeployShape(this, kShape, Silenced() ? M4A1_DRAW : M4A1_UNSIL_DRAW);
}

void CM4A1::PrimaryAttack()
{
	// Only the standing line swaps, from 0.02 to 0.025 when silenced; the other lines and the
	// cycle time stay the table's.
	const SpreadAndCycle shot = AutomaticSpread(this, kRules, Silenced() ? kSilencedStanding : kRules.standing, kRules.cycleTime);
	M4A1Fire(shot.spread, shot.cycleTime, 0);
}

void CM4A1::M4A1Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	AutomaticShot shot = PlainShot(kRules);
	if (Silenced())
	{
		shot.damage = 33;
		shot.rangeModifier = 0.95f;
		shot.bparam1 = 1;
		shot.muzzleFlash = false;
	}
	// The reserve member is set on every shot, silenced or not.
	shot.reserveTaken = &CBaseEntity::ammo_556nato;
	AutomaticFire(this, kRules, shot, flSpread, flCycleTime, m_usFireM4A1);
}

void CM4A1::SecondaryAttack()
{
	ToggleSilencer(this, WPNSTATE_M4A1_SILENCED, M4A1_ATTACH_SILENCER, M4A1_DETACH_SILENCER, "rifle", 2.0f);
}

void CM4A1::Reload()
{
	// The after-reload spray reset applies only when the reload actually starts.
	if (AutomaticReloadStarts(this, kRules, Silenced() ? M4A1_RELOAD : M4A1_UNSIL_RELOAD))
		ApplySprayReset(this, kRules.afterReload);
}

void CM4A1::WeaponIdle() { FirearmIdle(this, Silenced() ? M4A1_IDLE : M4A1_UNSIL_IDLE); }
