/*
 * Describes one self-loading sniper rifle as constant tables and routes each entry point to a
 * shared sniper helper. kShape feeds spawning, item info and deploying. PrimaryAttack gets a
 * spread from SniperSpreadOf with kSpread and passes it, with the 0.25 cycle time, to G3SG1Fire.
 * G3SG1Fire hands both, kRules and the event to SelfLoadingFire. m_usFireG3SG1 is set only in
 * Precache, so Precache must run before any shot.
 */
#include "dlls/wpn_shared/sniper_fire.h"
#include "dlls/wpn_shared/snipers.h"

namespace {

const WeaponShape kShape = {WEAPON_G3SG1, "weapon_g3sg1", 0, 3, "762Nato", MAX_AMMO_762NATO, 20, 20, 20, 0, "models/v_g3sg1.mdl",
	"models/p_g3sg1.mdl", "mp5", nullptr, nullptr, nullptr};

// not on ground; faster than; slower than; ducking, standing; times 1 - accuracy; cycle time
const SniperSpread kSpread = {0.45, 0, 0.15, -1, 0.0, 0.035, 0.055, false, 0.25f};
const ZoomSteps kZoom = {15, false};
// first shot, accuracy per second and base, spread times inaccuracy, bullets, event, kick
const SelfLoadingRules kRules = {true, 0.3, 0.55, true, 3, BULLET_PLAYER_762MM, 80, 0, 1.75f};

}  // namespace

void CG3SG1::Spawn()
{
	SpawnShape(this, kShape);
	m_flLastFire = 0;
}

void CG3SG1::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireG3SG1 = g_engfuncs.pfnPrecacheEvent(1, "events/g3sg1.sc");
}

int CG3SG1::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CG3SG1::Deploy()
{
	// Deploy and a reload that starts both put m_flAccuracy back to 0.2, so the first shot after
	// either begins from the same value.
	m_flAccuracy = 0.2f;
	return DeployShape(this, kShape, G3SG1_DRAW);
}

void CG3SG1::PrimaryAttack() { G3SG1Fire(SniperSpreadOf(this, kSpread), kSpread.cycleTime, 0); }

void CG3SG1::G3SG1Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	SelfLoadingFire(this, kRules, flSpread, flCycleTime, m_usFireG3SG1);
}

void CG3SG1::SecondaryAttack() { StepZoom(this, kZoom); }

void CG3SG1::Reload()
{
	// When the reload does not start, accuracy and zoom stay as they were.
	if (!SniperReloadStarts(this, &CBaseEntity::ammo_762nato, G3SG1_RELOAD, 3.5f))
		return;
	m_flAccuracy = 0.2f;
	LeaveZoomAfterReload(this, kZoom);
}

void CG3SG1::WeaponIdle() { SniperIdle(this, G3SG1_IDLE); }
