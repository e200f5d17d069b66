/*
 * Shared firing for automatic weapons, driven by each weapon's AutomaticRules. AutomaticSpread
 * picks a spread line and cycle time from the player's movement. AutomaticFire counts the shot,
 * recomputes accuracy through SprayAccuracy, spends a round, fires, plays the event, sets the
 * timers and picks a recoil set by movement. The reload, spawn and scope helpers apply the rules'
 * SprayReset after their own step.
 */
#include "dlls/wpn_shared/automatic_fire.h"

#include "dlls/record_numbers.h"

namespace {

float SpreadOf(const SpreadLine &line, float accuracy)
{
	// Spread grows linearly with accuracy, computed wide and then narrowed to float. A base of
	// 0.02 with 0.1 per accuracy gives 0.07 at an accuracy of 0.5.
	return static_cast<float>(line.base + line.perAccuracy * accuracy);
}

const KickSet &RecoilSet(const AutomaticRules &rules, const Movement &movement)
{
	const RecoilSets &sets = *rules.recoil;
	// The order only matters when moving in the air: SpeedFirst picks the moving set, and the
	// other order picks the air set.
	if (rules.recoilOrder == RecoilOrder::SpeedFirst)
	{
		if (movement.speed > 0)
			return sets.moving;
		if (!movement.onGround)
			return sets.air;
	}
	else
	{
		if (!movement.onGround)
			return sets.air;
		if (movement.speed > 0)
			return sets.moving;
	}
	return movement.ducking ? sets.ducking : sets.standing;
}

void SetVolumeAndFlash(CBasePlayer *player, int flash)
{
	player->m_iWeaponVolume = 600;
	// Volume is always 600, while kKeepFlash leaves the previous flash value unchanged.
	if (flash != kKeepFlash)
		player->m_iWeaponFlash = flash;
}

}  // namespace

AutomaticShot PlainShot(const AutomaticRules &rules)
{
	return {rules.damage, rules.rangeModifier, rules.bparam1, rules.muzzleFlash, nullptr};
}

SpreadAndCycle AutomaticSpread(const CBasePlayerWeapon *weapon, const AutomaticRules &rules, const SpreadLine &standing,
	float standingCycleTime)
{
	const Movement movement = MovementOf(weapon->m_pPlayer);
	const float a = weapon->m_flAccuracy;
	// Air is checked before speed, so the standing line and cycle time apply only on the ground at
	// or below speedLimit.
	if (!movement.onGround)
		return {SpreadOf(rules.air, a), rules.cycleTime};
	if (movement.speed > rules.speedLimit)
		return {SpreadOf(rules.fast, a), rules.cycleTime};
	return {SpreadOf(standing, a), standingCycleTime};
}

SpreadAndCycle AutomaticSpread(const CBasePlayerWeapon *weapon, const AutomaticRules &rules)
{
	return AutomaticSpread(weapon, rules, rules.standing, rules.cycleTime);
}

float SprayAccuracy(const AutomaticRules &rules, int shots)
{
	const long long n = CountedShots(shots);
	double s;
	switch (rules.curve)
	{
	// The integer curves divide before the conversion and drop the fraction, while the default
	// divides in double. With n = 3 and a divisor of 200, the cubed curve gives 27/200 = 0, and
	// the default gives 9/200 = 0.045. The result is capped at the maximum.
	case SprayCurve::CubedOverInteger: s = static_cast<double>(n * n * n / static_cast<long long>(rules.divisor)); break;
	case SprayCurve::SquaredOverInteger: s = static_cast<double>(n * n / static_cast<long long>(rules.divisor)); break;
	default: s = static_cast<double>(n * n) / rules.divisor; break;
	}
	const float accuracy = static_cast<float>(s + rules.offset);
	return accuracy > rules.maximum ? rules.maximum : accuracy;
}

bool AutomaticFire(CBasePlayerWeapon *weapon, const AutomaticRules &rules, const AutomaticShot &shot, float spread,
	float cycleTime, unsigned short event)
{
	CBasePlayer *const player = weapon->m_pPlayer;
	// The shot is counted before the empty check, so a pull on an empty clip still raises the
	// count and the accuracy and sets m_bDelayFire.
	weapon->m_bDelayFire = true;
	weapon->m_iShotsFired = StepUp(weapon->m_iShotsFired);
	weapon->m_flAccuracy = SprayAccuracy(rules, weapon->m_iShotsFired);
	if (ClipIsEmpty(weapon))
		return false;

	weapon->m_iClip--;
	if (shot.muzzleFlash)
		player->pev->effects |= EF_MUZZLEFLASH;
	AimAlongView(player);
	// This flag decides whether the volume and flash are set before the gun position and bullets
	// or after the event.
	if (rules.flashBeforeGunPosition)
		SetVolumeAndFlash(player, rules.flash);

	const Vector source = player->GetGunPosition();
	const Vector spreadOffsets = FireFromGun(player, source, spread, 8192, rules.penetration, rules.bullet, shot.damage,
		shot.rangeModifier, false);
	if (shot.reserveTaken != nullptr)
		player->*shot.reserveTaken = StepDown(player->*shot.reserveTaken);

	const Vector punch(player->pev->punchangle);
	PlayFireEvent(weapon, event, spreadOffsets.x, spreadOffsets.y, PunchParam(punch.x, rules.punchScale),
		PunchParam(punch.y, rules.punchScale), shot.bparam1, 0);
	if (!rules.flashBeforeGunPosition)
		SetVolumeAndFlash(player, rules.flash);

	SetShotTimers(weapon, cycleTime, rules.idleAfterShot);
	const KickSet &kick = RecoilSet(rules, MovementOf(player));
	weapon->KickBack(kick.upBase, kick.lateralBase, kick.upModifier, kick.lateralModifier, kick.upMax, kick.lateralMax,
		kick.directionChange);
	return true;
}

void ApplySprayReset(CBasePlayerWeapon *weapon, const SprayReset &reset)
{
	if (reset.setsAccuracy)
		weapon->m_flAccuracy = reset.accuracy;
	if (reset.resetsShots)
		weapon->m_iShotsFired = 0;
	if (reset.delay != DelayFire::Keep)
		weapon->m_bDelayFire = reset.delay == DelayFire::Set;
}

bool AutomaticReloadStarts(CBasePlayerWeapon *weapon, const AutomaticRules &rules, int anim)
{
	if (!ReserveLeft(weapon, rules.reserve))
		return false;
	return weapon->DefaultReload(CBasePlayerItem::ItemInfoArray[weapon->m_iId].iMaxClip, anim, rules.reloadTime, 0) != 0;
}

void AutomaticReload(CBasePlayerWeapon *weapon, const AutomaticRules &rules)
{
	if (AutomaticReloadStarts(weapon, rules, rules.reloadAnim))
		ApplySprayReset(weapon, rules.afterReload);
}

void AutomaticSpawn(CBasePlayerWeapon *weapon, const WeaponShape &shape, const AutomaticRules &rules)
{
	SpawnShape(weapon, shape);
	ApplySprayReset(weapon, rules.spawn);
}

SpreadAndCycle ScopedSpread(const CBasePlayerWeapon *weapon, const AutomaticRules &rules)
{
	// Zoomed in (any field of view other than 90), the standing cycle time becomes 0.135.
	const float standingCycle = weapon->m_pPlayer->pev->fov != 90 ? 0.135f : rules.cycleTime;
	return AutomaticSpread(weapon, rules, rules.standing, standingCycle);
}

void ToggleScope(CBasePlayerWeapon *weapon)
{
	// Toggles between a field of view of 90 and 55 and blocks the next secondary for 0.3 s.
	SetPlayerFOV(weapon->m_pPlayer, weapon->m_pPlayer->m_iFOV == 90 ? 55 : 90);
	weapon->m_flNextSecondaryAttack = 0.3f;
}

void ScopedReload(CBasePlayerWeapon *weapon, const AutomaticRules &rules)
{
	if (!AutomaticReloadStarts(weapon, rules, rules.reloadAnim))
		return;
	// Zooms out only when the reload has actually started.
	if (weapon->m_pPlayer->m_iFOV != 90)
	{
		SetPlayerFOV(weapon->m_pPlayer, 90);
		weapon->m_flNextSecondaryAttack = 0.3f;
	}
	ApplySprayReset(weapon, rules.afterReload);
}
