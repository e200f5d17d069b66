/*
 * The player methods that weapon prediction calls on the client. Spawning redeploys the active
 * item and dying holsters it. The gun position is the origin plus the engine's view height, the
 * shield comes from prediction, and the last item swaps places with the active one.
 */
#include "dlls/player.h"

#include <cstdio>

#include "cl_dll/cl_dll.h"
#include "cl_dll/prediction_globals.h"
#include "cl_dll/hud/hud_radio.h"
#include "cl_dll/weapons/weapon_prediction.h"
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
	// The target is the centre plus the view offset scaled by a random 0.5 .. 1.1.
	return Center() + Vector(pev->view_ofs) * g_engfuncs.pfnRandomFloat(0.5f, 1.1f);
}

Vector CBasePlayer::GetGunPosition()
{
	float viewHeight[3] = {0.0f, 0.0f, 0.0f};
	gEngfuncs.pEventAPI->EV_LocalPlayerViewheight(viewHeight);
	return Vector(pev->origin) + Vector(viewHeight);
}

bool CBasePlayer::HasShield() { return g_bHoldingShield; }

void CBasePlayer::SetAnimExtension(const char *extension)
{
	// snprintf cuts the extension to the buffer and always terminates it.
	snprintf(m_szAnimExtention, sizeof(m_szAnimExtention), "%s", extension);
}

void CBasePlayer::SelectLastItem()
{
	if (m_pLastItem == nullptr)
		return;
	// If the active item refuses to holster, nothing changes.
	if (m_pActiveItem != nullptr && !m_pActiveItem->CanHolster())
		return;
	if (m_pActiveItem != nullptr)
		m_pActiveItem->Holster(0);
	// The two swap places, so selecting the last item again returns to the first.
	CBasePlayerItem *const previous = m_pActiveItem;
	m_pActiveItem = m_pLastItem;
	m_pLastItem = previous;
	m_pActiveItem->Deploy();
}

void CBasePlayer::Radio(const char *msg_id, const char *msg_verbose, int pitch, bool showIcon)
{
	// A sound, so only on the command's final run: a command predicted again does not
	// call again.
	if (g_runfuncs)
		Broadcast(msg_id, pitch);
}
