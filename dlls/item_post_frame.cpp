// The held weapon's frame: what it does with the buttons of one command, and the
// remaining shots of a 3-round burst.
#include <climits>

#include "dlls/record_numbers.h"
#include "dlls/weapons.h"
#include "engine/usercmd.h"
#include "public/float_to_int.h"

namespace {

// Pistols have their shot counter zeroed on every frame that reaches the idle step instead of
// decaying, and these six identifiers are the ones treated as pistols.
bool IsPistol(int id)
{
	switch (id)
	{
	case WEAPON_P228:
	case WEAPON_ELITE:
	case WEAPON_FIVESEVEN:
	case WEAPON_USP:
	case WEAPON_GLOCK18:
	case WEAPON_DEAGLE: return true;
	default: return false;
	}
}

// Narrows a wide sum back to int by saturating at the int bounds, e.g. a clip of INT_MAX with 5
// rounds moved stays INT_MAX.
int Clamped(long long value) { return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN
																				  : static_cast<int>(value); }

}  // namespace

// The order is: continue a burst, resume the zoom, finish or cancel a reload, then secondary,
// primary, reload and idle. Each of the last branches returns, so at most one of them runs per
// command.
void CBasePlayerWeapon::ItemPostFrame()
{
	const ItemInfo &info = ItemInfoArray[m_iId];
	int &reserve = PrimaryReserve();
	int &button = m_pPlayer->pev->button;

	// Drops ATTACK2 for weapons without a secondary, so that holding it alone does not keep the
	// weapon from idling. The player's button field keeps the bit.
	int usableButtons = button;
	bool wantsSecondary;
	if (!HasSecondaryAttack())
	{
		usableButtons &= ~BUTTON_ATTACK2;
		wantsSecondary = false;
	}
	else
	{
		wantsSecondary = (usableButtons & BUTTON_ATTACK2) != 0;
	}

	// The Glock burst continues whenever its time is set, while the FAMAS burst waits until its
	// time has passed. With a clip of 0, this step gives -1, so the counter goes to 0 and the clip
	// back to 0. FireRemaining then steps it to -1 again and closes the burst.
	if (m_flGlock18Shoot != 0)
	{
		m_iClip = StepDown(m_iClip);
		if (m_iClip < 0)
		{
			m_iGlock18ShotsFired = 0;
			m_iClip = 0;
		}
		FireRemaining(m_iGlock18ShotsFired, m_flGlock18Shoot, 1);
	}
	else if (gpGlobals->time > m_flFamasShoot && m_flFamasShoot != 0)
	{
		m_iClip = StepDown(m_iClip);
		if (m_iClip < 0)
		{
			m_iFamasShotsFired = 0;
			m_iClip = 0;
		}
		FireRemaining(m_iFamasShotsFired, m_flFamasShoot, 0);
	}

	// The client's attack times run down to 0, so a ready weapon brings back the zoom saved in
	// m_iLastZoom, as both the integer and the float field of view.
	if (m_flNextPrimaryAttack <= 0 && m_pPlayer->m_bResumeZoom)
	{
		m_pPlayer->m_iFOV = m_pPlayer->m_iLastZoom;
		m_pPlayer->pev->fov = static_cast<float>(m_pPlayer->m_iLastZoom);
		m_pPlayer->m_bResumeZoom = false;
	}

	if (m_fInReload)
	{
		// With a shield, ATTACK2 cancels the reload. The bit is cleared so that the secondary
		// branch below does not run the shield action a second time in this frame.
		if (m_pPlayer->HasShield() && (button & BUTTON_ATTACK2))
		{
			SecondaryAttack();
			button &= ~BUTTON_ATTACK2;
			m_fInReload = 0;
			m_pPlayer->m_flNextAttack = 0;
		}
		else if (m_pPlayer->m_flNextAttack <= 0)
		{
			// Counted wide: the clip and the reserve come from the records.
			const long long room = static_cast<long long>(info.iMaxClip) - m_iClip;
			// The ammunition moved is the smaller of the room and the reserve. With a max clip of
			// 30, a clip of 12 and a reserve of 10, room is 18 and moved is 10, which gives a clip
			// of 22 and a reserve of 0.
			const long long moved = room < reserve ? room : reserve;
			m_iClip = Clamped(m_iClip + moved);
			reserve = Clamped(reserve - moved);
			m_fInReload = 0;
		}
	}

	if (wantsSecondary && m_flNextSecondaryAttack <= 0)
	{
		// The fire-on-empty flag is set before the attack runs, so the attack sees that its
		// secondary ammunition is at 0.
		if (info.pszAmmo2 != nullptr && m_pPlayer->m_rgAmmo[m_iSecondaryAmmoType] == 0)
			m_fFireOnEmpty = 1;
		SecondaryAttack();
		button &= ~BUTTON_ATTACK2;
		return;
	}

	if ((button & BUTTON_ATTACK) && m_flNextPrimaryAttack <= 0)
	{
		// An empty clip counts only for weapons with a primary ammunition name. Clipless weapons
		// (max clip -1) count as empty when their reserve is 0. The branch returns even when
		// m_bCanShoot blocks the shot.
		if ((m_iClip == 0 && info.pszAmmo1 != nullptr) || (info.iMaxClip == -1 && reserve == 0))
			m_fFireOnEmpty = 1;
		if (m_pPlayer->m_bCanShoot)
			PrimaryAttack();
		return;
	}

	// A running burst or a raised shield blocks both the manual reload and the automatic one.
	const bool burstRuns = m_flGlock18Shoot != 0 || m_flFamasShoot != 0;
	const bool shieldRaised = (m_iWeaponState & WPNSTATE_SHIELD_DRAWN) != 0;
	// Returns even when Reload is not called, so holding reload keeps the weapon from idling.
	if ((button & BUTTON_RELOAD) && info.iMaxClip != -1 && !m_fInReload)
	{
		if (m_flNextPrimaryAttack < 0 && !burstRuns && !shieldRaised)
			Reload();
		return;
	}

	if (usableButtons & (BUTTON_ATTACK | BUTTON_ATTACK2))
		return;

	// On the first frame after the trigger is released, the shot count is capped at 15 and its
	// decay waits 0.4 s.
	if (m_bDelayFire)
	{
		m_bDelayFire = false;
		if (m_iShotsFired > 15)
			m_iShotsFired = 15;
		m_flDecreaseShotsFired = gpGlobals->time + 0.4f;
	}
	m_fFireOnEmpty = 0;
	if (IsPistol(m_iId))
	{
		m_iShotsFired = 0;
	}
	else if (m_iShotsFired > 0 && gpGlobals->time > m_flDecreaseShotsFired)
	{
		// After that wait, non-pistols lose one counted shot every 0.0225 s, so 15 shots take
		// about 0.34 s more to reach 0.
		m_iShotsFired--;
		m_flDecreaseShotsFired = gpGlobals->time + 0.0225f;
	}

	// "Empty" is a clip of 0: weapons without a clip hold -1 and never reload by themselves.
	if (!shieldRaised && m_iClip == 0 && !(info.iFlags & ITEM_FLAG_NOAUTORELOAD) && m_flNextPrimaryAttack < 0 && !burstRuns)
	{
		// Returns so that WeaponIdle does not also run in the frame that starts an automatic
		// reload.
		Reload();
		return;
	}
	WeaponIdle();
}

// Closes the burst instead of firing (counter 3, time 0) when stepping the clip down leaves it
// below 0. Otherwise it fires one bullet along the view plus punch angles, plays the weapon's
// event, takes one round from the player's counter and schedules the next shot.
void CBasePlayerWeapon::FireRemaining(int &shotsFired, float &shootTime, BOOL isGlock18)
{
	m_iClip = StepDown(m_iClip);
	if (m_iClip < 0)
	{
		m_iClip = 0;
		shotsFired = 3;
		shootTime = 0;
		return;
	}

	UTIL_MakeVectors(Vector(m_pPlayer->pev->v_angle) + Vector(m_pPlayer->pev->punchangle));
	const Vector source = m_pPlayer->GetGunPosition();
	const Vector aim(gpGlobals->v_forward);
	const Vector punch(m_pPlayer->pev->punchangle);
	float zero[3] = {0.0f, 0.0f, 0.0f};
	if (isGlock18)
	{
		const Vector spread = m_pPlayer->FireBullets3(source, aim, 0.05f, 8192, 1, BULLET_PLAYER_9MM, 18, 0.9f, m_pPlayer->pev,
			true, m_pPlayer->random_seed);
		// The Glock event passes the punch angles scaled by 100 and flags whether the clip is now
		// 0. The FAMAS event scales them by 10000000 and passes 0.
		g_engfuncs.pfnPlaybackEvent(1, m_pPlayer->edict(), m_usFireGlock18, 0.0f, zero, zero, spread.x, spread.y,
			Q_TruncateToInt(punch.x * 100.0f), Q_TruncateToInt(punch.y * 100.0f), m_iClip == 0, 0);
		m_pPlayer->ammo_9mm = StepDown(m_pPlayer->ammo_9mm);
	}
	else
	{
		const Vector spread = m_pPlayer->FireBullets3(source, aim, m_fBurstSpread, 8192, 2, BULLET_PLAYER_556MM, 30, 0.96f,
			m_pPlayer->pev, true, m_pPlayer->random_seed);
		g_engfuncs.pfnPlaybackEvent(1, m_pPlayer->edict(), m_usFireFamas, 0.0f, zero, zero, spread.x, spread.y,
			Q_TruncateToInt(punch.x * 10000000.0f), Q_TruncateToInt(punch.y * 10000000.0f), 0, 0);
		m_pPlayer->ammo_556nato = StepDown(m_pPlayer->ammo_556nato);
	}
	m_pPlayer->pev->effects |= EF_MUZZLEFLASH;

	++shotsFired;
	// A counter going from 1 to 2 schedules the next shot 0.1 s later, while one reaching 3 sets
	// the time to 0, which ends the burst.
	shootTime = shotsFired >= 3 ? 0.0f : gpGlobals->time + 0.1f;
}
