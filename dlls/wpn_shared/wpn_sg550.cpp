#include "dlls/wpn_shared/sniper_fire.h"
#include "dlls/wpn_shared/snipers.h"

namespace {

const WeaponShape kShape = {WEAPON_SG550, "weapon_sg550", 0, 16, "556Nato", MAX_AMMO_556NATO, 30, 30, 20, 0, "models/v_sg550.mdl",
	"models/p_sg550.mdl", "rifle", nullptr, nullptr, nullptr};

// not on ground; faster than; slower than; ducking, standing; times 1 - accuracy; cycle time
const SniperSpread kSpread = {0.45, 0, 0.15, -1, 0.0, 0.04, 0.05, true, 0.25f};
const ZoomSteps kZoom = {15, true};
// first shot, accuracy per second and base, spread times inaccuracy, bullets, event, kick
const SelfLoadingRules kRules = {false, 0.35, 0.65, false, 2, BULLET_PLAYER_556MM, 70, 5, 1.25f};

}  // namespace

// Neither Spawn nor Deploy sets the accuracy: it starts at 0, so the first two shots take
// the full spread factors.
void CSG550::Spawn()
{
	SpawnShape(this, kShape);
	m_flLastFire = 0;
}

void CSG550::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireSG550 = g_engfuncs.pfnPrecacheEvent(1, "events/sg550.sc");
}

int CSG550::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CSG550::Deploy() { return DeployShape(this, kShape, SG550_DRAW); }

void CSG550::PrimaryAttack() { SG550Fire(SniperSpreadOf(this, kSpread), kSpread.cycleTime, 0); }

void CSG550::SG550Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	SelfLoadingFire(this, kRules, flSpread, flCycleTime, m_usFireSG550);
}

void CSG550::SecondaryAttack() { StepZoom(this, kZoom); }

void CSG550::Reload()
{
	if (SniperReloadStarts(this, &CBaseEntity::ammo_556nato, SG550_RELOAD, 3.35f))
		LeaveZoomAfterReload(this, kZoom);
}

void CSG550::WeaponIdle() { SniperIdle(this, SG550_IDLE); }
