#include "public/float_to_int.h"
#include "dlls/wpn_shared/pistol_fire.h"
#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

const WeaponShape kShape = {WEAPON_ELITE, "weapon_elite", 1, 5, "9mm", MAX_AMMO_9MM, 30, 30, 5, 0, "models/v_elite.mdl",
	"models/p_elite.mdl", "dualpistols", nullptr, nullptr, nullptr};

// not on ground, moving, ducking, standing; cycle time
const PistolSpread kSpread = {1.3, 0.175, 0.08, 0.1, 0.2f};
// The dual pistols fire through their own shot below; the record's shot shape is theirs
// in what it shares with the other pistols.
const PistolRules kRules = {
	0.325, 0.275, 0.55f, 0.88f,                   // recovery, within these bounds
	0.125f,                                       // cycle reduction
	2048, 128,                                    // volume, flash
	8192, 1, BULLET_PLAYER_9MM, 36, 0.75f, true,  // the bullets
	2.0f,                                         // idle after a shot
	true, false, true, false, false,              // timers first; shield animation set, kick, reset; punch yaw in the event
	&CBaseEntity::ammo_9mm, 4.5f, 0.88f};         // reload; accuracy

}  // namespace

void CELITE::Spawn()
{
	SpawnShape(this, kShape);
	m_flAccuracy = kRules.accuracy;
}

void CELITE::Precache()
{
	m_iShell = 0;
	m_usFireELITE_LEFT = g_engfuncs.pfnPrecacheEvent(1, "events/elite_left.sc");
	m_usFireELITE_RIGHT = g_engfuncs.pfnPrecacheEvent(1, "events/elite_right.sc");
}

int CELITE::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CELITE::Deploy()
{
	m_flAccuracy = kRules.accuracy;
	// An even clip starts with the left gun.
	if (!(m_iClip & 1))
		m_iWeaponState |= WPNSTATE_ELITE_LEFT;
	return DeployShape(this, kShape, ELITE_DRAW);
}

void CELITE::PrimaryAttack() { ELITEFire(PistolSpreadOf(this, kSpread), kSpread.cycleTime, 0); }

void CELITE::ELITEFire(float flSpread, float flCycleTime, BOOL fUseAutoAim)
{
	const float previousShot = LastShotTime(this);
	if (!PistolTrigger(this, kRules, true))
		return;
	SetShotTimers(this, flCycleTime - kRules.cycleReduction, kRules.idleAfterShot);
	m_iClip--;
	m_pPlayer->pev->effects |= EF_MUZZLEFLASH;
	AimAlongView(m_pPlayer);
	m_pPlayer->m_iWeaponVolume = kRules.volume;
	m_pPlayer->m_iWeaponFlash = kRules.flash;

	// The guns take turns, each 5 units to its side of the gun position.
	const bool left = (m_iWeaponState & WPNSTATE_ELITE_LEFT) != 0;
	m_iWeaponState ^= WPNSTATE_ELITE_LEFT;
	const Vector source = m_pPlayer->GetGunPosition() + Vector(gpGlobals->v_right) * (left ? -5.0f : 5.0f);
	const Vector spread = FireFromGun(m_pPlayer, source, flSpread, kRules.distance, kRules.penetration, kRules.bullet,
		kRules.damage, kRules.rangeModifier, kRules.pistolFlag);
	PlayFireEvent(this, left ? m_usFireELITE_LEFT : m_usFireELITE_RIGHT, gpGlobals->time - previousShot, spread.x,
		Q_TruncateToInt(spread.y * 100.0f), m_iClip, 0, 0);
	m_pPlayer->pev->punchangle[0] -= 2;
}

void CELITE::Reload() { PistolReload(this, kRules, ELITE_RELOAD); }

void CELITE::WeaponIdle()
{
	if (!IdleTimeRanOut(this) || m_iClip == 0)
		return;
	m_flTimeWeaponIdle = 60;
	SendWeaponAnim(m_iClip == 1 ? ELITE_IDLE_LEFTEMPTY : ELITE_IDLE, UseDecrement());
}
