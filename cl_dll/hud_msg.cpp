// The messages the HUD manager handles itself.
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/fog.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "cl_dll/prediction_globals.h"
#include "cl_dll/input/camera.h"
#include "cl_dll/events/events.h"
#include "cl_dll/studio/game_studio_model_renderer.h"
#include "cl_dll/weather/environment.h"
#include "public/float_to_int.h"

// Zeroed by InitHUD and replaced as a whole by each Fog message; SetFogCvars mirrors it into the
// cl_fog_* cvars.
FogParameters g_FogParameters;

namespace {

// Each cvar is written only when its pointer is set, so cvars that are not registered are skipped.
void SetFogCvars()
{
	if (cl_fog_density)
		gEngfuncs.Cvar_SetValue("cl_fog_density", g_FogParameters.density);
	if (cl_fog_r)
		gEngfuncs.Cvar_SetValue("cl_fog_r", g_FogParameters.color[0]);
	if (cl_fog_g)
		gEngfuncs.Cvar_SetValue("cl_fog_g", g_FogParameters.color[1]);
	if (cl_fog_b)
		gEngfuncs.Cvar_SetValue("cl_fog_b", g_FogParameters.color[2]);
}

// The zoom sensitivity for a field of view; a default without a positive whole part counts as 90.
float ZoomSensitivity(int fov, int def)
{
	// A return of 0 means no zoom scaling, used when the FOV equals the default. For example, fov
	// 45, default 90, sensitivity 3 and ratio 1.2 give 45 / 90 * 3 * 1.2 = 1.8.
	if (def <= 0)
		def = 90;
	if (fov == def)
		return 0.0f;
	const float ratio = gHUD.zoom_sens_ratio ? gHUD.zoom_sens_ratio->value : 1.2f;
	return static_cast<float>(fov) / static_cast<float>(def) * gEngfuncs.pfnGetCvarFloat("sensitivity") * ratio;
}

}  // namespace

int CHud::MsgFunc_Logo(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// A nonzero byte makes Redraw draw the animated logo every frame.
	m_iLogo = reader.ReadByte();
	return 1;
}

// Resets every element and clears zoom sensitivity and concussion. It then publishes the map name
// and its prefix into the bmcl_ cvars and looks up the shell model indices.
int CHud::MsgFunc_ResetHUD(const char *pszName, int iSize, void *pbuf)
{
	for (HUDLIST *pList = m_pHudList; pList; pList = pList->pNext)
		pList->p->Reset();

	m_flMouseSensitivity = 0.0f;
	m_iConcussionEffect = 0;

	char mapname[64] = "";
	char prefix[64] = "";
	const char *level = gEngfuncs.pfnGetLevelName ? gEngfuncs.pfnGetLevelName() : nullptr;
	if (level != nullptr && level[0] != '\0')
	{
		HUD_MapNameFromLevel(level, mapname, sizeof(mapname));
		size_t n = 0;
		// The prefix is the map name up to its first '_', plus a '_'. At most 62 characters are
		// copied so that the '_' and the terminator still fit in 64 bytes. A map name such as
		// de_dust gives "de_", and one with no underscore gets '_' appended to the whole name.
		while (mapname[n] != '\0' && mapname[n] != '_' && n < 62)
		{
			prefix[n] = mapname[n];
			++n;
		}
		prefix[n] = '_';
		prefix[n + 1] = '\0';
	}
	// With no level name, both cvars are set to empty text.
	if (gEngfuncs.Cvar_Set)
	{
		gEngfuncs.Cvar_Set("bmcl_currentmap", mapname);
		gEngfuncs.Cvar_Set("bmcl_mapprefix", prefix);
	}

	if (event_api_t *ev = gEngfuncs.pEventAPI)
	{
		g_iRShell = ev->EV_FindModelIndex("models/rshell.mdl");
		g_iPShell = ev->EV_FindModelIndex("models/pshell.mdl");
		g_iShotgunShell = ev->EV_FindModelIndex("models/shotgunshell.mdl");
	}
	return 1;
}

int CHud::MsgFunc_GameMode(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	m_Teamplay = reader.ReadByte();
	return 1;
}

int CHud::MsgFunc_InitHUD(const char *pszName, int iSize, void *pbuf)
{
	// Cleared before the elements start afresh, so that the scoreboard's "not reported"
	// marks survive.
	memset(g_PlayerExtraInfo, 0, sizeof(g_PlayerExtraInfo));
	for (HUDLIST *pList = m_pHudList; pList; pList = pList->pNext)
		pList->p->InitHUDData();

	g_iFreezeTimeOver = 0;

	// Fog is cleared and pushed to the cvars so the fog of the previous map does not carry over.
	memset(&g_FogParameters, 0, sizeof(g_FogParameters));
	SetFogCvars();

	g_Environment.Initialize();
	g_flRoundTime = 0.0f;
	return 1;
}

int CHud::MsgFunc_ViewMode(const char *pszName, int iSize, void *pbuf)
{
	CAM_ToFirstPerson();
	return 1;
}

int CHud::MsgFunc_SetFOV(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int newfov = reader.ReadByte();
	// The default FOV is truncated to a whole number, and 90 is used when the cvar is missing.
	const int def = default_fov ? Q_TruncateToInt(default_fov->value) : 90;

	g_lastFOV = static_cast<float>(newfov);
	// A byte of 0 means back to the default with no zoom scaling. Think recomputes both values
	// every frame from the engine's FOV, so this holds only until the next frame.
	if (newfov == 0)
	{
		m_iFOV = def;
		m_flMouseSensitivity = 0.0f;
	}
	else
	{
		m_iFOV = newfov;
		m_flMouseSensitivity = ZoomSensitivity(newfov, def);
	}
	return 1;
}

int CHud::MsgFunc_Concuss(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// The same byte is passed to v_idlescale in UpdateClientData.
	m_iConcussionEffect = reader.ReadByte();
	if (m_iConcussionEffect)
		m_StatusIcons.EnableIcon("dmg_concuss", 255, 160, 0);
	else
		m_StatusIcons.DisableIcon("dmg_concuss");
	return 1;
}

int CHud::MsgFunc_ServerName(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	Q_strncpy(m_szServerName, reader.ReadString(), sizeof(m_szServerName));
	return 1;
}

int CHud::MsgFunc_ShadowIdx(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	g_StudioRenderer.StudioSetShadowSprite(reader.ReadLong());
	return 1;
}

int CHud::MsgFunc_Fog(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// The whole structure is cleared first, so any field this message does not carry ends up zero.
	memset(&g_FogParameters, 0, sizeof(g_FogParameters));

	g_FogParameters.color[0] = static_cast<float>(reader.ReadByte());
	g_FogParameters.color[1] = static_cast<float>(reader.ReadByte());
	g_FogParameters.color[2] = static_cast<float>(reader.ReadByte());
	unsigned char density[4];
	for (unsigned char &b : density)
		b = static_cast<unsigned char>(reader.ReadByte());
	// The four bytes are copied as they are, not converted, so they must already form a float in
	// this machine's layout.
	memcpy(&g_FogParameters.density, density, sizeof(float));

	SetFogCvars();
	return 1;
}
