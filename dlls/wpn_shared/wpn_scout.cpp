/*
 * Describes one bolt-action sniper rifle as constant tables routed to the shared sniper helpers.
 * PrimaryAttack gets a spread from SniperSpreadOf with kSpread and passes it, with the 1.25 cycle,
 * to SCOUTFire. SCOUTFire hands both, with kRules and the precached event, to BoltActionFire.
 * SecondaryAttack steps the zoom from kZoom.
 */
#include "dlls/wpn_shared/sniper_fire.h"
#include "dlls/wpn_shared/snipers.h"

namespace {

const WeaponShape kShape = {WEAPON_SCOUT, "weapon_scout", 0, 9, "762Nato", MAX_AMMO_762NATO, 10, 10, 30, 0, "models/v_scout.mdl",
	"models/p_scout.mdl", "rifle", nullptr, nullptr, nullptr};

// not on ground; faster than; slower than; ducking, standing; times 1 - accuracy; cycle time
const SniperSpread kSpread = {0.2, 170, 0.075, -1, 0.0, 0.0, 0.007, false, 1.25f};
const ZoomSteps kZoom = {15, true};
// unscoped penalty, flash, brass, bullets, event spread scale and angles, idle, deploy
const BoltActionRules kRules = {0.025, false, 0.56f, BULLET_PLAYER_762MM, 75, 0.98f, 1000.0f, true, 1.8f, 1.25f};

}  // namespace

void CSCOUT::Spawn() { SpawnShape(this, kShape); }

void CSCOUT::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireScout = g_engfuncs.pfnPrecacheEvent(1, "events/scout.sc");
}

int CSCOUT::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CSCOUT::Deploy() { return BoltActionDeploy(this, kShape, SCOUT_DRAW, kRules); }

void CSCOUT::PrimaryAttack() { SCOUTFire(SniperSpreadOf(this, kSpread), kSpread.cycleTime, 0); }

void CSCOUT::SCOUTFire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	BoltActionFire(this, kRules, flSpread, flCycleTime, m_usFireScout);
}

void CSCOUT::SecondaryAttack() { StepZoom(this, kZoom); }

void CSCOUT::Reload()
{
	// Unlike the G3SG1, this reload names no reserve member and takes 2.0; only a reload that
	// starts leaves the zoom.
	if (SniperReloadStarts(this, nullptr, SCOUT_RELOAD, 2.0f))
		LeaveZoomAfterReload(this, kZoom);
}

void CSCOUT::WeaponIdle() { SniperIdle(this, SCOUT_IDLE); }
