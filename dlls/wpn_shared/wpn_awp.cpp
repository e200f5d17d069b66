/*
 * The AWP as a bolt-action sniper rifle. PrimaryAttack takes its spread from SniperSpreadOf with
 * kSpread and its cycle time from the same record, then BoltActionFire shoots with kRules.
 * SecondaryAttack steps through the zoom levels in kZoom. Reload leaves the zoom only when a
 * reload really starts.
 */
#include "dlls/wpn_shared/sniper_fire.h"
#include "dlls/wpn_shared/snipers.h"

namespace {

const WeaponShape kShape = {WEAPON_AWP, "weapon_awp", 0, 2, "338Magnum", MAX_AMMO_338MAGNUM, 10, 10, 30, 0, "models/v_awp.mdl",
	"models/p_awp.mdl", "rifle", nullptr, nullptr, nullptr};

// not on ground; faster than; slower than; ducking, standing; times 1 - accuracy; cycle time
const SniperSpread kSpread = {0.85, 140, 0.25, 10, 0.1, 0.0, 0.001, false, 1.45f};
const ZoomSteps kZoom = {10, false};
// unscoped penalty, flash, brass, bullets, event spread scale and angles, idle, deploy
const BoltActionRules kRules = {0.08, true, 0.55f, BULLET_PLAYER_338MAG, 115, 0.99f, 1.0f, false, 2.0f, 1.45f};

}  // namespace

// No class-specific setup follows the shape's spawn.
void CAWP::Spawn() { SpawnShape(this, kShape); }

void CAWP::Precache()
{
	m_iShell = 0;
	// Both shell fields are reset before the event is registered.
	m_iShellId = 0;
	m_usFireAWP = g_engfuncs.pfnPrecacheEvent(1, "events/awp.sc");
}

int CAWP::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CAWP::Deploy() { return BoltActionDeploy(this, kShape, AWP_DRAW, kRules); }

// The cycle time is the fixed 1.45 seconds of the spread record, whatever the movement.
void CAWP::PrimaryAttack() { AWPFire(SniperSpreadOf(this, kSpread), kSpread.cycleTime, 0); }

void CAWP::AWPFire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	BoltActionFire(this, kRules, flSpread, flCycleTime, m_usFireAWP);
}

void CAWP::SecondaryAttack() { StepZoom(this, kZoom); }

void CAWP::Reload()
{
	// A reload that does not start leaves the current zoom untouched.
	if (SniperReloadStarts(this, &CBaseEntity::ammo_338mag, AWP_RELOAD, 2.5f))
		LeaveZoomAfterReload(this, kZoom);
}

void CAWP::WeaponIdle() { SniperIdle(this, AWP_IDLE); }
