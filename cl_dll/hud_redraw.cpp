// The HUD's per-frame work: thinking with the field of view, drawing the elements and
// the logo, and the code page of HUD text.
#include <cstring>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/input/input.h"
#include "public/float_to_int.h"

namespace {

// Logo animation: 56 frames, numbered from 1.
const int grgLogoFrame[56] = {
	1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 13, 13, 13, 13, 12, 11, 10, 9, 8, 14, 15, 16, 17, 18, 19, 20,
	20, 20, 20, 20, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 29, 29, 29, 29, 29, 28, 27, 26, 25, 24, 30, 31};

// The default field of view for the zoom sensitivity: one without a positive whole part
// would divide by zero or flip the sign, so it counts as 90.
float SensitivityFOV(float def)
{
	// A default that truncates to 0 or below, such as 0.5, is replaced by 90; 75 stays 75.
	return Q_TruncateToInt(def) > 0 ? def : 90.0f;
}

float CvarValue(const char *name)
{
	return gEngfuncs.pfnGetCvarFloat(name);
}

}  // namespace

// After the elements think, the FOV and zoom sensitivity are derived again from the engine's FOV.
// This overrides whatever SetFOV stored.
void CHud::Think()
{
	if (g_weaponselect_frames)
		--g_weaponselect_frames;

	for (HUDLIST *pList = m_pHudList; pList; pList = pList->pNext)
	{
		if (pList->p->m_iFlags & HUD_THINK)
			pList->p->Think();
	}

	// A truncated FOV of 0 means none is reported, so the default is used.
	const int newfov = Q_TruncateToInt(HUD_GetFOV());
	const float def = default_fov ? default_fov->value : 90.0f;
	if (newfov)
	{
		m_iFOV = newfov;
		const float sens_def = SensitivityFOV(def);
		if (static_cast<float>(newfov) == sens_def)
			m_flMouseSensitivity = 0.0f;
		else
			m_flMouseSensitivity = newfov / sens_def * CvarValue("sensitivity") *
				(zoom_sens_ratio ? zoom_sens_ratio->value : 1.2f);
	}
	else
	{
		m_iFOV = Q_TruncateToInt(def);
		m_flMouseSensitivity = 0.0f;
		// A default that truncates to 0, such as 0.4, falls back to 90.
		if (m_iFOV == 0)
			m_iFOV = Q_TruncateToInt(def > 90.0f ? def : 90.0f);
	}
}

// Think runs before the FOV is written back, so cdata gets this frame's value. The key bits
// sampled first are then handed to CL_ResetButtonBits.
int CHud::UpdateClientData(client_data_t *cdata, float changeTime)
{
	memcpy(m_vecOrigin, cdata->origin, sizeof(vec3_t));
	memcpy(m_vecAngles, cdata->viewangles, sizeof(vec3_t));
	m_iKeyBits = CL_ButtonBits(0);
	m_iWeaponBits = cdata->iWeaponBits;
	Think();
	cdata->fov = static_cast<float>(m_iFOV);
	v_idlescale = static_cast<float>(m_iConcussionEffect);
	CL_ResetButtonBits(m_iKeyBits);
	return 1;
}

int CHud::Redraw(float flTime, int intermission)
{
	m_fOldTime = m_flTime;
	m_flTime = flTime;
	// The difference is taken in double and clamped to 0 if the time goes backwards.
	m_flTimeDelta = static_cast<double>(m_flTime) - m_fOldTime;
	if (m_flTimeDelta < 0)
		m_flTimeDelta = 0;

	m_iIntermission = intermission;
	UpdateDefaultHUDColor();

	if (m_pCvarDraw && m_pCvarDraw->value != 0.0f)
	{
		// With HIDEHUD_ALL outside intermission only the scoreboard is drawn. Otherwise active
		// elements are drawn, and during intermission only those also flagged HUD_INTERMISSION.
		if (!intermission && (m_iHideHUDDisplay & HIDEHUD_ALL))
		{
			m_Scoreboard.Draw(flTime);
		}
		else
		{
			for (HUDLIST *pList = m_pHudList; pList; pList = pList->pNext)
			{
				const int flags = pList->p->m_iFlags;
				if ((flags & HUD_ACTIVE) && (!intermission || (flags & HUD_INTERMISSION)))
					pList->p->Draw(flTime);
			}
		}
	}

	if (m_iLogo)
		DrawLogo(flTime);

	// Reset on each frame, then chosen from con_charset; any other charset leaves it at 0.
	g_codepage = 0;
	if (con_charset && con_charset->string)
	{
		if (strcasecmp(con_charset->string, "cp1251") == 0)
			g_codepage = 1251;
		else if (strcasecmp(con_charset->string, "cp1252") == 0)
			g_codepage = 1252;
	}
	g_accept_utf8 = cl_charset && cl_charset->string && strcasecmp(cl_charset->string, "utf-8") == 0;
	return 1;
}

void CHud::DrawLogo(float flTime)
{
	// The sprite is loaded on the first draw and kept; the path comes out as
	// "sprites/640_logo.spr".
	if (m_hsprLogo == 0)
	{
		char sz[256];
		Q_snprintf(sz, sizeof(sz), "sprites/%d_logo.spr", 640);
		m_hsprLogo = gEngfuncs.pfnSPR_Load(sz);
	}
	gEngfuncs.pfnSPR_Set(m_hsprLogo, 250, 250, 250);

	// The animation advances 20 steps per second through the 56 entries. For example, flTime 3.0
	// gives 60 % 56 = 4, the entry there is 5, and sprite frame 4 is drawn. A negative remainder
	// is folded back into range.
	int k = Q_TruncateToInt(flTime * 20) % 56;
	if (k < 0)
		k += 56;
	const int frame = grgLogoFrame[k] - 1;
	const int width = gEngfuncs.pfnSPR_Width(m_hsprLogo, 0);
	const int height = gEngfuncs.pfnSPR_Height(m_hsprLogo, 0);
	// Drawn against the right edge, half a sprite height below the top.
	gEngfuncs.pfnSPR_DrawAdditive(frame, m_scrinfo.iWidth - width, height / 2, nullptr);
}

void CHud::Reset()
{
	for (HUDLIST *pList = m_pHudList; pList; pList = pList->pNext)
		pList->p->Reset();
}

void CHud::Shutdown()
{
	for (HUDLIST *pList = m_pHudList; pList; pList = pList->pNext)
		pList->p->Shutdown();
}
