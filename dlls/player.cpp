/*
 * Player actions that the weapon code calls: deploying the active item on spawn, holstering it on
 * death, an aim point on the body, setting the animation extension, and swapping back to the last
 * item.
 */
#include "dlls/player.h"

#include <cstdio>

#include "dlls/weapons.h"

void CBasePlayer::Spawn()
{
	if (m_pActiveItem != nullptr)
		m_pActiveItem->Deploy();
}

void CBasePlayer::Killed(entvars_t *pevAttacker, int iGib)
{
	if (m_pActiveItem != nullptr)
		m_pActiveItem->Holster(0);
}

Vector CBasePlayer::BodyTarget(const Vector &posSrc)
{
	// The target lies at the center plus the view offset scaled by an engine random factor between
	// 0.5 and 1.1.
	return Center() + Vector(pev->view_ofs) * g_engfuncs.pfnRandomFloat(0.5f, 1.1f);
}

void CBasePlayer::SetAnimExtension(const char *extension)
{
	snprintf(m_szAnimExtention, sizeof(m_szAnimExtention), "%s", extension);
}

void CBasePlayer::SelectLastItem()
{
	if (m_pLastItem == nullptr)
		return;
	if (m_pActiveItem != nullptr && !m_pActiveItem->CanHolster())
		return;
	if (m_pActiveItem != nullptr)
		m_pActiveItem->Holster(0);
	// The two slots swap, so selecting the last item again returns to the item held before.
	CBasePlayerItem *const previous = m_pActiveItem;
	m_pActiveItem = m_pLastItem;
	m_pLastItem = previous;
	m_pActiveItem->Deploy();
}
