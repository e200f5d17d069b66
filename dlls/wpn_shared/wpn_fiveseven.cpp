/*
 * The Five-SeveN as a shield-capable pistol built like the Desert Eagle: a shape row, a spread
 * record and pistol rules fed to the shared pistol helpers. Spawn and Deploy restore the starting
 * accuracy of 0.92. The idle differs: a drawn shield is handled by ShieldIdle, and otherwise the
 * pistol idle animation plays every 3.0625 seconds while rounds remain.
 */
#include "dlls/wpn_shared/pistol_fire.h"
#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_FIVESEVEN, "weapon_fiveseven", 1, 6, "57mm", MAX_AMMO_57MM, 20, 20, 5, 0, "models/v_fiveseven.mdl",
	"models/p_fiveseven.mdl", "onehanded", "models/shield/v_shield_fiveseven.mdl", "models/shield/p_shield_fiveseven.mdl", "shieldgun"};

// not on ground, moving, ducking, standing; cycle time
const PistolSpread kSpread = {1.5, 0.255, 0.075, 0.15, 0.2f};
const PistolRules kRules = {
	0.275, 0.25, 0.725f, 0.92f,                      // recovery, within these bounds
	0.05f,                                           // cycle reduction
	2048, 128,                                       // volume, flash
	4096, 1, BULLET_PLAYER_57MM, 20, 0.885f, false,  // the bullets
	2.0f,                                            // idle after a shot
	false, true, true, true, true,                   // timers first; shield animation set, kick, reset; punch yaw in the event
	&CBaseEntity::ammo_57mm, 2.7f, 0.92f};           // reload; accuracy

}  // namespace

void CFiveSeven::Spawn()
{
	SpawnShape(this, kShape);
	m_flAccuracy = kRules.accuracy;
	// Spawn does not set the speed; DeployShapeWithShield sets 250 on every deploy.
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
}

void CFiveSeven::Precache()
{
	m_iShell = 0;
	m_usFireFiveSeven = g_engfuncs.pfnPrecacheEvent(1, "events/fiveseven.sc");
}

int CFiveSeven::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CFiveSeven::Deploy()
{
	// Each deploy starts again from the record's accuracy.
	m_flAccuracy = kRules.accuracy;
	return DeployShapeWithShield(this, kShape, FIVESEVEN_DRAW, SHIELDGUN_DRAW);
}

// The cycle time is the record's fixed 0.2 seconds.
void CFiveSeven::PrimaryAttack() { FiveSevenFire(PistolSpreadOf(this, kSpread), kSpread.cycleTime, 0); }

void CFiveSeven::FiveSevenFire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	PistolFire(this, kRules, flSpread, flCycleTime, m_usFireFiveSeven);
}

void CFiveSeven::SecondaryAttack() { ShieldSecondaryFire(SHIELDGUN_UP, SHIELDGUN_DOWN); }

void CFiveSeven::Reload() { PistolReload(this, kRules, FIVESEVEN_RELOAD); }

void CFiveSeven::WeaponIdle()
{
	// A true from ShieldIdle ends the idle here, and an empty clip plays nothing, so neither case
	// restarts the timer.
	if (!IdleTimeRanOut(this) || ShieldIdle(this, SHIELDGUN_DRAWN_IDLE) || m_iClip == 0)
		return;
	// The short timer repeats the idle animation about every three seconds.
	m_flTimeWeaponIdle = 3.0625f;
	SendWeaponAnim(FIVESEVEN_IDLE, UseDecrement());
}
