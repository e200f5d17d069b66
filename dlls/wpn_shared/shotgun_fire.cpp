/*
 * Holds the shot, reload and idle logic shared by the tube-fed shotguns, each driven by one
 * ShotgunRules record. A shot spends a shell, plays the fire event and kicks the pitch by a shared
 * random amount. It also clears the reload stage, so firing breaks off loading. Reloading is a
 * three-stage machine kept in m_fInSpecialReload and moved forward by repeated Reload calls, which
 * the idle makes whenever its timer runs out. pumpTime is the caller's own field, set by a shot
 * and cleared by the idle once it goes negative.
 */
#include "dlls/wpn_shared/shotgun_fire.h"

#include "dlls/record_numbers.h"
#include "dlls/shared_random.h"
#include "dlls/wpn_shared/weapon_shape.h"
#include "public/float_to_int.h"

namespace {

// These are the values of m_fInSpecialReload; a shot always sets it back to kNoReload.
enum SpecialReload
{
	kNoReload = 0,
	kWaitingToInsert = 1,
	kInserting = 2
};

// The tube's capacity is the item's iMaxClip, looked up by m_iId; loading stops at that count.
int TubeSize(const CBasePlayerWeapon *weapon) { return CBasePlayerItem::ItemInfoArray[weapon->m_iId].iMaxClip; }

}  // namespace

void ShotgunPrimaryAttack(CBasePlayerWeapon *weapon, const ShotgunRules &rules, unsigned short event, float &pumpTime)
{
	CBasePlayer *const player = weapon->m_pPlayer;
	// Under water the trigger does nothing: no click plays and no timer is set.
	if (HeadUnderWater(weapon))
		return;
	// With the tube empty, a pull tries to start a reload. The click plays only if the clip is
	// exactly 0 afterwards, and the trigger waits 1 s either way.
	if (weapon->m_iClip <= 0)
	{
		weapon->Reload();
		if (weapon->m_iClip == 0)
			weapon->PlayEmptySound();
		weapon->m_flNextPrimaryAttack = weapon->GetNextAttackDelay(1.0f);
		return;
	}

	player->m_iWeaponVolume = 1000;
	player->m_iWeaponFlash = 512;
	weapon->m_iClip--;
	player->pev->effects |= EF_MUZZLEFLASH;
	AimAlongView(player);

	if (rules.aimingInEvent)
	{
		const Vector &aiming = weapon->m_vVecAiming;
		// The event carries the aim's x and y, the constant 7, x times 100 truncated (0.125 gives
		// 12), and 1 when this shot emptied the tube.
		PlayFireEvent(weapon, event, aiming.x, aiming.y, 7, Q_TruncateToInt(aiming.x * 100.0f), weapon->m_iClip == 0, 0);
	}
	else
	{
		PlayFireEvent(weapon, event, 0.0f, 0.0f, 0, 0, 0, 0);
	}

	// The pump time is set only when shells remain; after the last shell it keeps whatever value
	// it had.
	if (weapon->m_iClip != 0)
		pumpTime = rules.pumpAfterShot;
	weapon->m_flNextPrimaryAttack = weapon->GetNextAttackDelay(rules.cycleTime);
	// The secondary timer takes the raw cycle time rather than the result of GetNextAttackDelay.
	weapon->m_flNextSecondaryAttack = rules.cycleTime;
	weapon->m_flTimeWeaponIdle = weapon->m_iClip != 0 ? rules.idleLoaded : rules.idleEmpty;
	weapon->m_fInSpecialReload = kNoReload;

	// The kick range is kickGround on the ground and kickAir in the air. The random long is seeded
	// with random_seed + 1, so each side draws the same value.
	const int *const kick = (player->pev->flags & FL_ONGROUND) ? rules.kickGround : rules.kickAir;
	player->pev->punchangle[0] -= UTIL_SharedRandomLong(static_cast<unsigned int>(player->random_seed) + 1, kick[0], kick[1]);
	if (rules.ejectsBrass)
		player->m_flEjectBrass = gpGlobals->time + 0.45f;
}

void ShotgunReload(CBasePlayerWeapon *weapon, const ShotgunRules &rules)
{
	CBasePlayer *const player = weapon->m_pPlayer;
	int &reserve = weapon->PrimaryReserve();
	// No reload starts when the reserve is empty, when the tube is full, or while the primary
	// timer is still running (a shot's cycle time or stage 0's 0.55 s).
	if (reserve < 1 || weapon->m_iClip == TubeSize(weapon) || weapon->m_flNextPrimaryAttack > 0)
		return;

	if (weapon->m_fInSpecialReload == kNoReload)
	{
		weapon->SendWeaponAnim(rules.startReloadAnim, weapon->UseDecrement());
		weapon->m_fInSpecialReload = kWaitingToInsert;
		player->m_flNextAttack = 0.55f;
		weapon->m_flTimeWeaponIdle = 0.55f;
		weapon->m_flNextSecondaryAttack = 0.55f;
		weapon->m_flNextPrimaryAttack = weapon->GetNextAttackDelay(0.55f);
	}
	else if (weapon->m_fInSpecialReload == kWaitingToInsert)
	{
		// Stage 1 waits for the idle timer, which stage 0 set to 0.55 s and each insertion sets to
		// insertTime.
		if (weapon->m_flTimeWeaponIdle > 0)
			return;
		weapon->m_fInSpecialReload = kInserting;
		if (rules.drawsOnInsert)
		{
			// Both results are discarded; these calls only move the engine's random sequence
			// forward.
			g_engfuncs.pfnRandomLong(0, 1);
			g_engfuncs.pfnRandomLong(0, 31);
		}
		weapon->SendWeaponAnim(rules.reloadAnim, weapon->UseDecrement());
		weapon->m_flNextReload = weapon->m_flTimeWeaponIdle = rules.insertTime;
	}
	else
	{
		// One shell from the reserve into the tube.
		weapon->m_iClip = StepUp(weapon->m_iClip);
		reserve--;
		player->ammo_buckshot = StepDown(player->ammo_buckshot);
		// Returning to stage 1 means the next insertion waits on the insertTime that was just set.
		weapon->m_fInSpecialReload = kWaitingToInsert;
	}
}

void ShotgunIdle(CBasePlayerWeapon *weapon, const ShotgunRules &rules, float &pumpTime)
{
	weapon->ResetEmptySound();
	weapon->m_pPlayer->GetAutoaimVector(AUTOAIM_5DEGREES);
	// A negative pump time is clamped to 0.
	if (pumpTime != 0 && pumpTime < 0)
		pumpTime = 0;
	if (!(weapon->m_flTimeWeaponIdle < 0))
		return;

	const int reserve = weapon->PrimaryReserve();
	// Only an empty tube starts a reload from the idle; a partly loaded tube waits for the player
	// to reload.
	if (weapon->m_iClip == 0 && weapon->m_fInSpecialReload == kNoReload && reserve > 0)
	{
		weapon->Reload();
	}
	else if (weapon->m_fInSpecialReload != kNoReload)
	{
		if (weapon->m_iClip != TubeSize(weapon) && reserve > 0)
		{
			weapon->Reload();
		}
		else
		{
			// With the tube full or the reserve empty, the pump animation ends the reload and the
			// idle then waits 1.5 s.
			weapon->SendWeaponAnim(rules.pumpAnim, weapon->UseDecrement());
			weapon->m_fInSpecialReload = kNoReload;
			weapon->m_flTimeWeaponIdle = 1.5f;
		}
	}
	else
	{
		weapon->SendWeaponAnim(rules.idleAnim, weapon->UseDecrement());
	}
}
