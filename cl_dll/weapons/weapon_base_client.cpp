// The parts of the weapon base that reach the client's engine: the view model is loaded
// and animated through it. The game server has its own.
#include "cl_dll/cl_dll.h"
#include "cl_dll/weapons/prediction_wrappers.h"
#include "dlls/weapons.h"

void CBasePlayerWeapon::SendWeaponAnim(int iAnim, int skiplocal)
{
	m_pPlayer->pev->weaponanim = iAnim;
	HUD_SendWeaponAnim(iAnim, m_iId, 0, 0);
}

BOOL CBasePlayerWeapon::DefaultDeploy(const char *szViewModel, const char *szWeaponModel, int iAnim, const char *szAnimExt,
	int skiplocal)
{
	if (!CanDeploy())
		return 0;
	gEngfuncs.CL_LoadModel(szViewModel, &m_pPlayer->pev->viewmodel);
	SendWeaponAnim(iAnim, skiplocal);
	m_pPlayer->m_flNextAttack = 0.75f;
	m_flTimeWeaponIdle = 1.5f;
	return 1;
}
