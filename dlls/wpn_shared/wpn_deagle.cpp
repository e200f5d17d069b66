/*
 * The Desert Eagle as a pistol that can be carried with a shield. PistolSpreadOf turns the
 * movement state into a spread, and PistolFire shoots with kRules and the precached event. Spawn
 * and Deploy both restore the starting accuracy. Deploy also chooses between the shield and the
 * plain models, and SecondaryAttack raises or lowers the shield.
 */
#include "dlls/wpn_shared/pistol_fire.h"
#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_DEAGLE, "weapon_deagle", 1, 1, "50AE", MAX_AMMO_50AE, 7, 7, 7, 0, "models/v_deagle.mdl",
	"models/p_deagle.mdl", "onehanded", "models/shield/v_shield_deagle.mdl", "models/shield/p_shield_deagle.mdl", "shieldgun"};

// not on ground, moving, ducking, standing; cycle time
const PistolSpread kSpread = {1.5, 0.25, 0.115, 0.13, 0.3f};
const PistolRules kRules = {
	0.4, 0.35, 0.55f, 0.9f,                        // recovery, within these bounds
	0.075f,                                        // cycle reduction
	2048, 256,                                     // volume, flash
	4096, 2, BULLET_PLAYER_50AE, 54, 0.81f, true,  // the bullets
	1.8f,                                          // idle after a shot
	false, true, true, true, true,                 // timers first; shield animation set, kick, reset; punch yaw in the event
	&CBaseEntity::ammo_50ae, 2.2f, 0.9f};          // reload; accuracy

}  // namespace

void CDEAGLE::Spawn()
{
	SpawnShape(this, kShape);
	// Accuracy starts at the record's 0.9.
	m_flAccuracy = kRules.accuracy;
	// Spawn sets the speed to 250 and clears the shield bit, matching what each shield deploy
	// does.
	m_fMaxSpeed = 250;
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
}

void CDEAGLE::Precache()
{
	m_iShell = 0;
	m_usFireDeagle = g_engfuncs.pfnPrecacheEvent(1, "events/deagle.sc");
}

int CDEAGLE::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CDEAGLE::Deploy()
{
	// The reset on every deploy keeps accuracy lost to quick shots from carrying over to the next
	// draw.
	m_flAccuracy = kRules.accuracy;
	return DeployShapeWithShield(this, kShape, DEAGLE_DRAW, SHIELDGUN_DRAW);
}

void CDEAGLE::PrimaryAttack() { DEAGLEFire(PistolSpreadOf(this, kSpread), kSpread.cycleTime, 0); }

void CDEAGLE::DEAGLEFire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	PistolFire(this, kRules, flSpread, flCycleTime, m_usFireDeagle);
}

void CDEAGLE::SecondaryAttack() { ShieldSecondaryFire(SHIELDGUN_UP, SHIELDGUN_DOWN); }

void CDEAGLE::Reload() { PistolReload(this, kRules, DEAGLE_RELOAD); }

void CDEAGLE::WeaponIdle()
{
	// Without a drawn shield, the idle only restarts the 20-second timer and plays no animation.
	if (!IdleTimeRanOut(this))
		return;
	m_flTimeWeaponIdle = 20;
	if (m_iWeaponState & WPNSTATE_SHIELD_DRAWN)
		SendWeaponAnim(SHIELDGUN_DRAWN_IDLE, UseDecrement());
}
