/*
 * Shared weapon steps that the weapon classes build on: holstering, starting a reload, which
 * weapons have a secondary attack, and raising or lowering a shield along with its animation
 * extension, speed and player flag. DefaultReload only starts a reload by setting m_fInReload and
 * the player's attack delay. ItemPostFrame moves the ammunition once that delay has run down.
 */
#include "dlls/weapons.h"

ItemInfo CBasePlayerItem::ItemInfoArray[MAX_WEAPONS];

void CBasePlayerWeapon::Holster(int skiplocal)
{
	m_fInReload = 0;
	m_pPlayer->pev->viewmodel = 0;
}

int CBasePlayerWeapon::DefaultReload(int iClipSize, int iAnim, float fDelay, int body)
{
	const int reserve = PrimaryReserve();
	if (m_pPlayer->m_pActiveItem == nullptr || reserve <= 0)
		return 0;
	// Counted wide: a clip from the records may hold any int.
	const long long room = static_cast<long long>(iClipSize) - m_iClip;
	// Nothing starts when no ammunition would move, e.g. a full clip gives a room of 0.
	if ((room < reserve ? room : reserve) == 0)
		return 0;
	m_pPlayer->m_flNextAttack = fDelay;
	SendWeaponAnim(iAnim, UseDecrement());
	m_fInReload = 1;
	// Idle animations wait half a second past the reload's end.
	m_flTimeWeaponIdle = fDelay + 0.5f;
	return 1;
}

bool CBasePlayerWeapon::HasSecondaryAttack()
{
	// A shield gives every weapon a secondary attack, including those listed below as having none.
	if (m_pPlayer->HasShield())
		return true;
	switch (m_iId)
	{
	case WEAPON_P228:
	case WEAPON_XM1014:
	case WEAPON_C4:
	case WEAPON_MAC10:
	case WEAPON_ELITE:
	case WEAPON_FIVESEVEN:
	case WEAPON_UMP45:
	case WEAPON_GALIL:
	case WEAPON_MP5N:
	case WEAPON_M249:
	case WEAPON_M3:
	case WEAPON_TMP:
	case WEAPON_DEAGLE:
	case WEAPON_AK47:
	case WEAPON_P90: return false;
	default: return true;
	}
}

void CBasePlayerWeapon::ToggleShield(int iUpAnim, int iDownAnim, const char *lowered)
{
	const bool raise = !(m_iWeaponState & WPNSTATE_SHIELD_DRAWN);
	// The raise flag is read before the XOR flips the bit, so it tells which way this toggle goes.
	m_iWeaponState ^= WPNSTATE_SHIELD_DRAWN;
	SendWeaponAnim(raise ? iUpAnim : iDownAnim, UseDecrement() != 0);
	m_pPlayer->SetAnimExtension(raise ? "shielded" : lowered);
	m_fMaxSpeed = raise ? 180 : 250;
	m_pPlayer->m_bShieldDrawn = raise;
}

void CBasePlayerWeapon::SetShieldAnimExtension(const char *lowered)
{
	if (m_pPlayer->HasShield())
		m_pPlayer->SetAnimExtension((m_iWeaponState & WPNSTATE_SHIELD_DRAWN) ? "shield" : lowered);
}

void CBasePlayerWeapon::ResetShieldAnimExtension(const char *lowered)
{
	if (m_pPlayer->HasShield() && (m_iWeaponState & WPNSTATE_SHIELD_DRAWN))
		m_pPlayer->SetAnimExtension(lowered);
}

bool CBasePlayerWeapon::ShieldSecondaryFire(int iUpAnim, int iDownAnim)
{
	if (!m_pPlayer->HasShield())
		return false;
	ToggleShield(iUpAnim, iDownAnim, "shieldgun");
	m_flTimeWeaponIdle = 0.6f;
	// Both attacks are blocked for 0.4 s after a toggle, and idle waits 0.6 s.
	m_flNextPrimaryAttack = m_flNextSecondaryAttack = 0.4f;
	return true;
}

void CBasePlayerWeapon::SetPlayerShieldAnim() { SetShieldAnimExtension("shieldgun"); }

void CBasePlayerWeapon::ResetPlayerShieldAnim() { ResetShieldAnimExtension("shieldgun"); }
