/*
 * Describes a pistol that can be carried with a shield and switched between single shots and
 * bursts. The burst bit lives in m_iWeaponState. SecondaryAttack flips it unless the shield toggle
 * handled the press, and Deploy clears it when a shield is held. PrimaryAttack reads the bit to
 * pick kSpread or kBurstSpread and tells GLOCK18Fire which was chosen. After the shot, a burst
 * counts it in m_iGlock18ShotsFired and sets m_flGlock18Shoot 0.1 ahead.
 */
#include "dlls/wpn_shared/pistol_fire.h"
#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_GLOCK18, "weapon_glock18", 1, 2, "9mm", MAX_AMMO_9MM, 20, 20, 5, 0, "models/v_glock18.mdl",
	"models/p_glock18.mdl", "onehanded", "models/shield/v_shield_glock18.mdl", "models/shield/p_shield_glock18.mdl", "shieldgun"};

// not on ground, moving, ducking, standing; cycle time
const PistolSpread kSpread = {1.0, 0.165, 0.075, 0.1, 0.2f};
// Every burst spread value is wider than the single-shot one, and its cycle is 0.5 against 0.2.
const PistolSpread kBurstSpread = {1.2, 0.185, 0.095, 0.3, 0.5f};
const PistolRules kRules = {
	0.325, 0.275, 0.6f, 0.9f,                     // recovery, within these bounds
	0.05f,                                        // cycle reduction
	600, 256,                                     // volume, flash
	8192, 1, BULLET_PLAYER_9MM, 25, 0.75f, true,  // the bullets
	2.5f,                                         // idle after a shot
	false, false, false, true, true,              // timers first; shield animation set, kick, reset; punch yaw in the event
	&CBaseEntity::ammo_9mm, 2.2f, 0.9f};          // reload; accuracy

}  // namespace

void CGLOCK18::Spawn()
{
	SpawnShape(this, kShape);
	m_bBurstFire = false;
	m_flAccuracy = kRules.accuracy;
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
}

void CGLOCK18::Precache()
{
	m_iShell = 0;
	m_iShellId = 0;
	m_usFireGlock18 = g_engfuncs.pfnPrecacheEvent(1, "events/glock18.sc");
}

int CGLOCK18::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CGLOCK18::Deploy()
{
	m_iGlock18ShotsFired = 0;
	m_flGlock18Shoot = 0;
	m_bBurstFire = false;
	m_flAccuracy = kRules.accuracy;
	if (m_pPlayer->HasShield())
		m_iWeaponState &= ~WPNSTATE_GLOCK18_BURST_MODE;
	const int draw = g_engfuncs.pfnRandomLong(0, 1) ? GLOCK18_DRAW : GLOCK18_DRAW2;
	return DeployShapeWithShield(this, kShape, draw, GLOCK18_SHIELD_DRAW);
}

void CGLOCK18::PrimaryAttack()
{
	const bool burst = (m_iWeaponState & WPNSTATE_GLOCK18_BURST_MODE) != 0;
	const PistolSpread &spread = burst ? kBurstSpread : kSpread;
	GLOCK18Fire(PistolSpreadOf(this, spread), spread.cycleTime, burst);
}

void CGLOCK18::GLOCK18Fire(float flSpread, float flCycleTime, BOOL bFireBurst)
{
	// A burst is not held to one shot per pull: every call fires when the time allows.
	if (bFireBurst)
		m_iGlock18ShotsFired = 0;
	// The last argument is the negation of bFireBurst, so only single shots pass true.
	if (!PistolTrigger(this, kRules, !bFireBurst))
		return;
	PistolShot shot = PlainPistolShot(kRules);
	if (bFireBurst)
		shot.cycleReduction = 0;
	PistolShoot(this, kRules, shot, flSpread, flCycleTime, m_usFireGlock18);
	if (!bFireBurst)
		return;
	// The framework fires the burst's other two shots.
	m_iGlock18ShotsFired++;
	m_flGlock18Shoot = gpGlobals->time + 0.1f;
}

void CGLOCK18::SecondaryAttack()
{
	if (ShieldSecondaryFire(GLOCK18_SHIELD_UP, GLOCK18_SHIELD_DOWN))
		return;
	// Switching mode blocks the next secondary press for 0.3 and leaves the primary timer alone.
	m_flNextSecondaryAttack = 0.3f;
	m_iWeaponState ^= WPNSTATE_GLOCK18_BURST_MODE;
}

void CGLOCK18::Reload()
{
	if (!ReserveLeft(this, kRules.reserve))
		return;
	int anim = GLOCK18_SHIELD_RELOAD;
	if (!m_pPlayer->HasShield())
		anim = g_engfuncs.pfnRandomLong(0, 1) ? GLOCK18_RELOAD : GLOCK18_RELOAD2;
	PistolReload(this, kRules, anim);
}

void CGLOCK18::WeaponIdle()
{
	// No idle plays before the idle timer runs out, when the shield idle takes over, or with an
	// empty clip.
	if (!IdleTimeRanOut(this) || ShieldIdle(this, GLOCK18_SHIELD_IDLE) || m_iClip == 0)
		return;
	// One draw picks among three idles: up to 0.3 plays IDLE3 for 3.0625, up to 0.6 plays IDLE1
	// for 3.75, and above that IDLE2 for 2.5. For example, r = 0.45 plays IDLE1.
	const float r = g_engfuncs.pfnRandomFloat(0, 1);
	if (r <= 0.3f)
	{
		m_flTimeWeaponIdle = 3.0625f;
		SendWeaponAnim(GLOCK18_IDLE3, UseDecrement());
	}
	else if (r <= 0.6f)
	{
		m_flTimeWeaponIdle = 3.75f;
		SendWeaponAnim(GLOCK18_IDLE1, UseDecrement());
	}
	else
	{
		m_flTimeWeaponIdle = 2.5f;
		SendWeaponAnim(GLOCK18_IDLE2, UseDecrement());
	}
}
