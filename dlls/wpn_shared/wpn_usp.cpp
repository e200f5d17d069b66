/*
 * Pistol with a detachable silencer, kept as the WPNSTATE_USP_SILENCED bit of m_iWeaponState.
 * Silenced() picks the spread table, the draw, reload and idle animations, and the shot's damage
 * and flash. Spawn and Deploy both reset m_flAccuracy to kRules.accuracy. With a shield held,
 * Deploy clears the silencer bit, and the secondary attack tries the shield before any silencer
 * toggle.
 */
#include "dlls/wpn_shared/pistol_fire.h"
#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_USP, "weapon_usp", 1, 4, "45ACP", MAX_AMMO_45ACP, 12, 12, 5, 0, "models/v_usp.mdl",
	"models/p_usp.mdl", "onehanded", "models/shield/v_shield_usp.mdl", "models/shield/p_shield_usp.mdl", "shieldgun"};

// not on ground, moving, ducking, standing; cycle time
const PistolSpread kSilencedSpread = {1.3, 0.25, 0.125, 0.15, 0.225f};
// The silenced table is wider in every case, for example 0.15 against 0.1 standing. Both tables
// share the 0.225 cycle time.
const PistolSpread kSpread = {1.2, 0.225, 0.08, 0.1, 0.225f};
const PistolRules kRules = {
	0.3, 0.275, 0.6f, 0.92f,                        // recovery, within these bounds
	0.075f,                                         // cycle reduction
	2048, 128,                                      // volume, flash
	4096, 1, BULLET_PLAYER_45ACP, 34, 0.79f, true,  // the bullets
	2.0f,                                           // idle after a shot
	true, true, true, true, false,                  // timers first; shield animation set, kick, reset; punch yaw in the event
	&CBaseEntity::ammo_45acp, 2.7f, 0.92f};         // reload; accuracy

}  // namespace

void CUSP::Spawn()
{
	SpawnShape(this, kShape);
	m_flAccuracy = kRules.accuracy;
	// A newly spawned pistol starts with the shield-drawn bit off.
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
}

void CUSP::Precache()
{
	m_iShell = 0;
	m_usFireUSP = g_engfuncs.pfnPrecacheEvent(1, "events/usp.sc");
}

int CUSP::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CUSP::Deploy()
{
	m_flAccuracy = kRules.accuracy;
	// A shield forces the silencer off before the draw animation is chosen.
	if (m_pPlayer->HasShield())
		m_iWeaponState &= ~WPNSTATE_USP_SILENCED;
	return DeployShapeWithShield(this, kShape, Silenced() ? USP_DRAW : USP_UNSIL_DRAW, USP_SHIELD_DRAW);
}

void CUSP::PrimaryAttack()
{
	const PistolSpread &spread = Silenced() ? kSilencedSpread : kSpread;
	USPFire(PistolSpreadOf(this, spread), spread.cycleTime, 0);
}

void CUSP::USPFire(float flSpread, float flCycleTime, BOOL fUseSemi)
{
	// When PistolTrigger refuses, nothing below runs, so the silenced overrides only apply to
	// shots that go ahead.
	if (!PistolTrigger(this, kRules, true))
		return;
	PistolShot shot = PlainPistolShot(kRules);
	if (Silenced())
	{
		// Silenced shots override the plain shot: 30 damage instead of the table's 34, no muzzle
		// flash, and bparam2 set to 1 for the fire event.
		shot.damage = 30;
		shot.muzzleFlash = false;
		shot.bparam2 = 1;
	}
	PistolShoot(this, kRules, shot, flSpread, flCycleTime, m_usFireUSP);
}

void CUSP::SecondaryAttack()
{
	// The silencer toggles only when ShieldSecondaryFire returns false.
	if (!ShieldSecondaryFire(USP_SHIELD_UP, USP_SHIELD_DOWN))
		ToggleSilencer(this, WPNSTATE_USP_SILENCED, USP_ATTACH_SILENCER, USP_DETACH_SILENCER, "onehanded", 3.0f);
}

void CUSP::Reload()
{
	int anim = USP_SHIELD_RELOAD;
	if (!m_pPlayer->HasShield())
		anim = Silenced() ? USP_RELOAD : USP_UNSIL_RELOAD;
	PistolReload(this, kRules, anim);
}

void CUSP::WeaponIdle()
{
	// The idle animation plays only when the idle time has run out, the shield idle did not take
	// the call and the clip is not empty. It then sets the idle timer to 60.
	if (!IdleTimeRanOut(this) || ShieldIdle(this, USP_SHIELD_UP_IDLE) || m_iClip == 0)
		return;
	m_flTimeWeaponIdle = 60;
	SendWeaponAnim(Silenced() ? USP_IDLE : USP_UNSIL_IDLE, UseDecrement());
}
