/*
 * Describes a single-shot pistol that can be carried with a shield. Spawn and Deploy both start
 * m_flAccuracy at kRules.accuracy, 0.9. PrimaryAttack turns kSpread into a spread and passes it,
 * with the fixed 0.2 cycle, to P228Fire. P228Fire hands both, with kRules and the precached event,
 * to PistolFire. SecondaryAttack only toggles the shield, and Reload and WeaponIdle choose shield
 * or plain animations.
 */
#include "dlls/wpn_shared/pistol_fire.h"
#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_P228, "weapon_p228", 1, 3, "357SIG", MAX_AMMO_357SIG, 13, 13, 5, 0, "models/v_p228.mdl",
	"models/p_p228.mdl", "onehanded", "models/shield/v_shield_p228.mdl", "models/shield/p_shield_p228.mdl", "shieldgun"};

// not on ground, moving, ducking, standing; cycle time
const PistolSpread kSpread = {1.5, 0.255, 0.075, 0.15, 0.2f};
const PistolRules kRules = {
	0.325, 0.3, 0.6f, 0.9f,                         // recovery, within these bounds
	0.05f,                                          // cycle reduction
	2048, 128,                                      // volume, flash
	4096, 1, BULLET_PLAYER_357SIG, 32, 0.8f, true,  // the bullets
	2.0f,                                           // idle after a shot
	false, true, true, true, true,                  // timers first; shield animation set, kick, reset; punch yaw in the event
	&CBaseEntity::ammo_357sig, 2.7f, 0.9f};         // reload; accuracy

}  // namespace

void CP228::Spawn()
{
	SpawnShape(this, kShape);
	m_flAccuracy = kRules.accuracy;
	// Spawn clears the shield-drawn flag, so a fresh pistol starts without it.
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
}

void CP228::Precache()
{
	m_iShell = 0;
	m_usFireP228 = g_engfuncs.pfnPrecacheEvent(1, "events/p228.sc");
}

int CP228::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CP228::Deploy()
{
	m_flAccuracy = kRules.accuracy;
	return DeployShapeWithShield(this, kShape, P228_DRAW, P228_SHIELD_DRAW);
}

void CP228::PrimaryAttack() { P228Fire(PistolSpreadOf(this, kSpread), kSpread.cycleTime, 0); }

void CP228::P228Fire(float flSpread, float flCycleTime, BOOL fUseSemi)
{
	PistolFire(this, kRules, flSpread, flCycleTime, m_usFireP228);
}

void CP228::SecondaryAttack() { ShieldSecondaryFire(P228_SHIELD_UP, P228_SHIELD_DOWN); }

void CP228::Reload()
{
	// With a shield the shield reload plays; otherwise there is one plain reload, with no random
	// choice as on the Glock.
	const int anim = m_pPlayer->HasShield() ? static_cast<int>(P228_SHIELD_RELOAD) : static_cast<int>(P228_RELOAD);
	PistolReload(this, kRules, anim);
}

void CP228::WeaponIdle()
{
	// No idle plays before the timer runs out, when the shield idle takes over, or on an empty
	// clip; otherwise the single idle repeats every 3.0625.
	if (!IdleTimeRanOut(this) || ShieldIdle(this, P228_SHIELD_IDLE_UP) || m_iClip == 0)
		return;
	m_flTimeWeaponIdle = 3.0625f;
	SendWeaponAnim(P228_IDLE, UseDecrement());
}
