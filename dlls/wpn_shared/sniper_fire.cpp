/*
 * Holds the spread, zoom, reload, shot, deploy and idle logic shared by the sniper rifles, driven
 * by the records in sniper_fire.h. SniperSpreadOf picks a spread from the player's movement, which
 * the caller passes, with a cycle time, to BoltActionFire or SelfLoadingFire. The bolt-action shot
 * drops the view to 90 and flags the zoom to be resumed. The self-loading shot keeps the zoom and
 * adds 0.025 to the spread only when unzoomed. Note that Unzoomed reads pev->fov, while StepZoom
 * reads m_iFOV.
 */
#include "dlls/wpn_shared/sniper_fire.h"

#include "dlls/shared_random.h"

namespace {

bool Unzoomed(const CBasePlayerWeapon *weapon) { return weapon->m_pPlayer->pev->fov == 90; }

// Every sniper shot sets the same weapon volume of 2048 and flash of 256.
void SetSniperShot(CBasePlayer *player)
{
	player->m_iWeaponVolume = 2048;
	player->m_iWeaponFlash = 256;
}

}  // namespace

float SniperSpreadOf(const CBasePlayerWeapon *weapon, const SniperSpread &spread)
{
	const Movement movement = MovementOf(weapon->m_pPlayer);
	const float inaccuracy = spread.timesInaccuracy ? 1.0f - weapon->m_flAccuracy : 1.0f;
	if (!movement.onGround)
		return static_cast<float>(spread.air * inaccuracy);
	if (movement.speed > spread.fastAbove)
		return static_cast<float>(spread.fast);
	if (spread.slowAbove >= 0 && movement.speed > spread.slowAbove)
		return static_cast<float>(spread.slow);
	if (movement.ducking)
		return static_cast<float>(spread.ducking * inaccuracy);
	return static_cast<float>(spread.standing * inaccuracy);
}

void StepZoom(CBasePlayerWeapon *weapon, const ZoomSteps &zoom)
{
	CBasePlayer *const player = weapon->m_pPlayer;
	const int fov = player->m_iFOV;
	// With deep set to 10 the steps run 90 -> 40 -> 10 -> 90. Any other field of view, say 15,
	// goes to 90 unless othersStay is set, which leaves it where it is.
	if (fov == 90)
		SetPlayerFOV(player, 40);
	else if (fov == 40)
		SetPlayerFOV(player, zoom.deep);
	else if (fov == zoom.deep || !zoom.othersStay)
		SetPlayerFOV(player, 90);
	// The speed cap is recomputed after the change because a weapon's GetMaxSpeed can read the
	// field of view.
	player->ResetMaxSpeed();
	weapon->m_flNextSecondaryAttack = 0.3f;
}

bool SniperReloadStarts(CBasePlayerWeapon *weapon, int CBaseEntity::*reserve, int anim, float time)
{
	if (!ReserveLeft(weapon, reserve))
		return false;
	// A nonzero result from DefaultReload means the reload began.
	return weapon->DefaultReload(CBasePlayerItem::ItemInfoArray[weapon->m_iId].iMaxClip, anim, time, 0) != 0;
}

void LeaveZoomAfterReload(CBasePlayerWeapon *weapon, const ZoomSteps &zoom)
{
	if (Unzoomed(weapon))
		return;
	// Setting the deep level first makes the SecondaryAttack that follows land on 90, when that
	// attack is StepZoom with the same steps.
	SetPlayerFOV(weapon->m_pPlayer, zoom.deep);
	weapon->SecondaryAttack();
}

void BoltActionFire(CBasePlayerWeapon *weapon, const BoltActionRules &rules, float spread, float cycleTime,
	unsigned short event)
{
	CBasePlayer *const player = weapon->m_pPlayer;
	// The bolt is worked from outside the scope: even an empty click leaves the zoom.
	if (Unzoomed(weapon))
	{
		spread += rules.unscopedPenalty;
	}
	else
	{
		// The zoom to restore is saved and m_bResumeZoom is set before the view drops to 90.
		player->m_iLastZoom = player->m_iFOV;
		player->m_bResumeZoom = true;
		SetPlayerFOV(player, 90);
	}
	if (ClipIsEmpty(weapon))
		return;

	weapon->m_iClip--;
	if (rules.muzzleFlash)
		player->pev->effects |= EF_MUZZLEFLASH;
	AimAlongView(player);
	player->m_flEjectBrass = gpGlobals->time + rules.brassDelay;
	SetSniperShot(player);

	// Every bolt-action rifle fires with a range of 8192 units and a penetration of 3.
	const Vector offsets = FireFromGun(player, player->GetGunPosition(), spread, 8192, 3, rules.bullet, rules.damage,
		rules.rangeModifier, true);
	// This pitch parameter is read before the 2-degree kick below, so the event carries the punch
	// as it was before this shot.
	const int pitch = PunchParam(player->pev->punchangle[0], 100.0f);
	PlayFireEvent(weapon, event, offsets.x * rules.eventSpreadScale, offsets.y * rules.eventSpreadScale, pitch, pitch, 0, 0,
		rules.eventWithPlayerAngles ? player->pev->angles : nullptr);

	SetShotTimers(weapon, cycleTime, rules.idleAfterShot);
	player->pev->punchangle[0] -= 2;
}

BOOL BoltActionDeploy(CBasePlayerWeapon *weapon, const WeaponShape &shape, int drawAnim, const BoltActionRules &rules)
{
	if (!DeployShape(weapon, shape, drawAnim))
		return 0;
	weapon->m_pPlayer->m_flNextAttack = weapon->GetNextAttackDelay(rules.deployTime);
	weapon->m_flNextSecondaryAttack = 1.0f;
	// After a deploy, the weapon's next primary attack and the player's attack timer end at the
	// same delay.
	weapon->m_flNextPrimaryAttack = weapon->m_pPlayer->m_flNextAttack;
	return 1;
}

void SelfLoadingFire(CBasePlayerWeapon *weapon, const SelfLoadingRules &rules, float spread, float cycleTime,
	unsigned short event)
{
	CBasePlayer *const player = weapon->m_pPlayer;
	if (Unzoomed(weapon))
		spread += 0.025;

	// Example, with perSecond 0.3 and base 0.55: 0.5 s since the last shot gives 0.7, and 2 s
	// gives 1.15, which is held to 0.98. There is no lower bound.
	const float lastFire = LastShotTime(weapon);
	if (lastFire != 0)
	{
		const float accuracy = static_cast<float>((gpGlobals->time - lastFire) * rules.perSecond + rules.base);
		weapon->m_flAccuracy = accuracy > 0.98f ? 0.98f : accuracy;
	}
	else if (rules.firstShotAccurate)
	{
		weapon->m_flAccuracy = 0.98f;
	}
	// The time is stored before the empty check, so a dry click also counts as the previous shot.
	weapon->m_flLastFire = gpGlobals->time;
	if (ClipIsEmpty(weapon))
		return;

	weapon->m_iClip--;
	player->pev->effects |= EF_MUZZLEFLASH;
	AimAlongView(player);
	SetSniperShot(player);

	const float bulletSpread = rules.spreadTimesInaccuracy ? spread * (1 - weapon->m_flAccuracy) : spread;
	// Every self-loading rifle uses a fixed range modifier of 0.98; only the penetration comes
	// from the rules.
	const Vector offsets = FireFromGun(player, player->GetGunPosition(), bulletSpread, 8192, rules.penetration, rules.bullet,
		rules.damage, 0.98f, true);
	const int pitch = PunchParam(player->pev->punchangle[0], 100.0f);
	PlayFireEvent(weapon, event, offsets.x, offsets.y, pitch, pitch, rules.bparam1, 0);

	SetShotTimers(weapon, cycleTime, 1.8f);
	// The kick comes from the shared generator, so the server's is the same.
	const unsigned int seed = static_cast<unsigned int>(player->random_seed);
	float *const punch = player->pev->punchangle;
	// The kick lessens as the punch grows: a punch of -4 and a draw of 1.0 give -4 - (1.0 - 1.0) =
	// -4, while from 0 the same draw gives -1.
	punch[0] = static_cast<float>(punch[0] - (UTIL_SharedRandomFloat(seed + 4, 0.75f, rules.kickHigh) + 0.25 * punch[0]));
	// The yaw moves by a shared random amount in [-0.75, 0.75], seeded with random_seed + 5.
	punch[1] += UTIL_SharedRandomFloat(seed + 5, -0.75f, 0.75f);
}

void SniperIdle(CBasePlayerWeapon *weapon, int idleAnim)
{
	// Nothing happens while the idle timer runs or the clip is empty; otherwise the timer is
	// pushed 60 s ahead.
	if (!IdleTimeRanOut(weapon) || weapon->m_iClip == 0)
		return;
	weapon->m_flTimeWeaponIdle = 60;
	weapon->SendWeaponAnim(idleAnim, weapon->UseDecrement());
}
