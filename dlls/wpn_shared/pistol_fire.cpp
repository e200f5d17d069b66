/*
 * Shared pistol firing. PistolTrigger updates the accuracy and decides whether a shot goes, and
 * PistolShoot then fires it with PistolRules and a PistolShot that a mode may alter. PistolFire
 * chains the two for plain semi-automatic pistols, and PistolReload resets the accuracy after a
 * reload starts. The rules choose whether the timers are set before or after the shot and whether
 * the shield animation and view kick apply.
 */
#include "dlls/wpn_shared/pistol_fire.h"

#include "dlls/record_numbers.h"

PistolShot PlainPistolShot(const PistolRules &rules) { return {rules.damage, rules.cycleReduction, true, 0}; }

float PistolSpreadOf(const CBasePlayerWeapon *weapon, const PistolSpread &spread)
{
	const Movement movement = MovementOf(weapon->m_pPlayer);
	// Spread grows as accuracy falls: accuracy 0.9 with a standing factor of 0.1 gives 0.01. Any
	// horizontal speed above 0 selects moving, and that is tested before ducking.
	const double inaccuracy = 1.0f - weapon->m_flAccuracy;
	double factor;
	if (!movement.onGround)
		factor = spread.air;
	else if (movement.speed > 0)
		factor = spread.moving;
	else if (movement.ducking)
		factor = spread.ducking;
	else
		factor = spread.standing;
	return static_cast<float>(factor * inaccuracy);
}

bool PistolTrigger(CBasePlayerWeapon *weapon, const PistolRules &rules, bool semiAutomatic)
{
	if (semiAutomatic)
	{
		// Only a call whose stepped counter is at most 1 fires; later calls return false before
		// the accuracy is touched.
		weapon->m_iShotsFired = StepUp(weapon->m_iShotsFired);
		if (weapon->m_iShotsFired > 1)
			return false;
	}
	const float lastFire = LastShotTime(weapon);
	if (lastFire != 0)
	{
		// Accuracy drops by (k1 - elapsed) * k2, or rises once the elapsed time exceeds k1, then
		// is clamped. For example, k1 0.3, k2 0.5, accuracy 0.9 and 0.1 s since the last shot give
		// 0.9 - 0.2 * 0.5 = 0.8.
		float accuracy = static_cast<float>(weapon->m_flAccuracy - (rules.k1 - (gpGlobals->time - lastFire)) * rules.k2);
		if (accuracy > rules.maximum)
			accuracy = rules.maximum;
		else if (accuracy < rules.minimum)
			accuracy = rules.minimum;
		weapon->m_flAccuracy = accuracy;
	}
	// This is recorded before the clip test, so a pull on an empty clip still updates the accuracy
	// and the last-shot time.
	weapon->m_flLastFire = gpGlobals->time;
	return !ClipIsEmpty(weapon);
}

void PistolShoot(CBasePlayerWeapon *weapon, const PistolRules &rules, const PistolShot &shot, float spread, float cycleTime,
	unsigned short event)
{
	CBasePlayer *const player = weapon->m_pPlayer;
	// The shot's reduction shortens the cycle before either timer placement uses it.
	cycleTime -= shot.cycleReduction;
	if (rules.timersBeforeShot)
		SetShotTimers(weapon, cycleTime, rules.idleAfterShot);
	weapon->m_iClip--;
	if (shot.muzzleFlash)
		player->pev->effects |= EF_MUZZLEFLASH;
	if (rules.setsShieldAnim)
		weapon->SetPlayerShieldAnim();

	AimAlongView(player);
	player->m_iWeaponVolume = rules.volume;
	player->m_iWeaponFlash = rules.flash;
	const Vector spreadOffsets = FireFromGun(player, player->GetGunPosition(), spread, rules.distance, rules.penetration,
		rules.bullet, shot.damage, rules.rangeModifier, rules.pistolFlag);
	const Vector punch(player->pev->punchangle);
	// bparam1 reads the clip after the decrement, so it is true on the shot that empties it. The
	// punch goes out in hundredths and is read before the kick below.
	PlayFireEvent(weapon, event, spreadOffsets.x, spreadOffsets.y, PunchParam(punch.x, 100.0f),
		rules.eventCarriesPunchY ? PunchParam(punch.y, 100.0f) : 0, weapon->m_iClip == 0, shot.bparam2);

	if (!rules.timersBeforeShot)
		SetShotTimers(weapon, cycleTime, rules.idleAfterShot);
	if (rules.kicksView)
		player->pev->punchangle[0] -= 2;
	if (rules.resetsShieldAnim)
		weapon->ResetPlayerShieldAnim();
}

void PistolFire(CBasePlayerWeapon *weapon, const PistolRules &rules, float spread, float cycleTime, unsigned short event)
{
	if (PistolTrigger(weapon, rules, true))
		PistolShoot(weapon, rules, PlainPistolShot(rules), spread, cycleTime, event);
}

void PistolReload(CBasePlayerWeapon *weapon, const PistolRules &rules, int anim)
{
	if (!ReserveLeft(weapon, rules.reserve))
		return;
	// The accuracy resets only when DefaultReload reports that the reload began.
	if (weapon->DefaultReload(CBasePlayerItem::ItemInfoArray[weapon->m_iId].iMaxClip, anim, rules.reloadTime, 0))
		weapon->m_flAccuracy = rules.accuracy;
}

bool ShieldIdle(CBasePlayerWeapon *weapon, int raisedAnim)
{
	// Returns true with any shield, raised or not; the raised animation plays only while the
	// shield is drawn.
	if (!weapon->m_pPlayer->HasShield())
		return false;
	weapon->m_flTimeWeaponIdle = 20;
	if (weapon->m_iWeaponState & WPNSTATE_SHIELD_DRAWN)
		weapon->SendWeaponAnim(raisedAnim, weapon->UseDecrement());
	return true;
}
