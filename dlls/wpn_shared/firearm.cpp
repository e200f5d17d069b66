/*
 * Free helpers that each firearm class calls in its own order. Movement and the shot records feed
 * the spread and accuracy, and ClipIsEmpty and HeadUnderWater gate the trigger. AimAlongView must
 * come before FireFromGun, because the shot reads gpGlobals' forward vector that it sets.
 * PlayFireEvent and SetShotTimers follow the shot.
 */
#include "dlls/wpn_shared/firearm.h"

#include <cmath>

#include "public/float_to_int.h"

Movement MovementOf(const CBasePlayer *player)
{
	const entvars_t *const pev = player->pev;
	const float x = pev->velocity[0], y = pev->velocity[1];
	// Vertical velocity is left out: a velocity of (3, 4, -200) gives speed 5.
	return {(pev->flags & FL_ONGROUND) != 0, (pev->flags & FL_DUCKING) != 0, std::sqrt(x * x + y * y)};
}

long long CountedShots(int shots)
{
	// Clamps into 0..kMostShotsCounted, so -3 gives 0 and 2000000 gives 1000000.
	if (shots < 0)
		return 0;
	return shots > kMostShotsCounted ? kMostShotsCounted : shots;
}

float LastShotTime(const CBasePlayerWeapon *weapon)
{
	return std::isfinite(weapon->m_flLastFire) ? weapon->m_flLastFire : 0.0f;
}

bool ClipIsEmpty(CBasePlayerWeapon *weapon)
{
	if (weapon->m_iClip > 0)
		return false;
	// An empty clip always refuses the shot; only the framework's fire-on-empty flag adds the
	// sound and the 0.2 s wait.
	if (weapon->m_fFireOnEmpty)
	{
		weapon->PlayEmptySound();
		weapon->m_flNextPrimaryAttack = weapon->GetNextAttackDelay(0.2f);
	}
	return true;
}

bool ReserveLeft(const CBasePlayerWeapon *weapon, int CBaseEntity::*reserve)
{
	return reserve == nullptr || weapon->m_pPlayer->*reserve > 0;
}

void SetShotTimers(CBasePlayerWeapon *weapon, float cycleTime, float idleTime)
{
	weapon->m_flNextPrimaryAttack = weapon->m_flNextSecondaryAttack = weapon->GetNextAttackDelay(cycleTime);
	// The idle time is stored as given, unlike the attack times, which pass through
	// GetNextAttackDelay.
	weapon->m_flTimeWeaponIdle = idleTime;
}

void AimAlongView(CBasePlayer *player)
{
	UTIL_MakeVectors(Vector(player->pev->v_angle) + Vector(player->pev->punchangle));
}

Vector FireFromGun(CBasePlayer *player, const Vector &source, float spread, float distance, int penetration, Bullet bullet,
	int damage, float rangeModifier, bool pistol)
{
	return player->FireBullets3(source, Vector(gpGlobals->v_forward), spread, distance, penetration, bullet, damage,
		rangeModifier, player->pev, pistol, player->random_seed);
}

void PlayFireEvent(CBasePlayerWeapon *weapon, unsigned short event, float fparam1, float fparam2, int iparam1, int iparam2,
	int bparam1, int bparam2, const float *angles)
{
	float origin[3] = {0.0f, 0.0f, 0.0f};
	float eventAngles[3] = {0.0f, 0.0f, 0.0f};
	if (angles != nullptr)
		Vector(angles).CopyToArray(eventAngles);
	g_engfuncs.pfnPlaybackEvent(1, weapon->m_pPlayer->edict(), event, 0.0f, origin, eventAngles, fparam1, fparam2, iparam1,
		iparam2, bparam1, bparam2);
}

// For example, an angle of -1.57 at scale 100 gives -157, not -158.
int PunchParam(float angle, float scale) { return Q_TruncateToInt(angle * scale); }

bool HeadUnderWater(CBasePlayerWeapon *weapon)
{
	if (weapon->m_pPlayer->pev->waterlevel != 3)
		return false;
	weapon->PlayEmptySound();
	weapon->m_flNextPrimaryAttack = weapon->GetNextAttackDelay(0.15f);
	return true;
}

void SetPlayerFOV(CBasePlayer *player, int fov)
{
	player->m_iFOV = fov;
	player->pev->fov = static_cast<float>(fov);
}

void ToggleSilencer(CBasePlayerWeapon *weapon, int silencedBit, int attachAnim, int detachAnim, const char *extension,
	float time)
{
	// The state is read before the toggle, so a silenced weapon plays the detach animation and an
	// unsilenced one the attach.
	const bool silenced = (weapon->m_iWeaponState & silencedBit) != 0;
	weapon->m_iWeaponState ^= silencedBit;
	weapon->SendWeaponAnim(silenced ? detachAnim : attachAnim, weapon->UseDecrement());
	weapon->m_pPlayer->SetAnimExtension(extension);
	// Secondary and idle take the time as given, while primary goes through GetNextAttackDelay.
	weapon->m_flNextSecondaryAttack = time;
	weapon->m_flTimeWeaponIdle = time;
	weapon->m_flNextPrimaryAttack = weapon->GetNextAttackDelay(time);
}
