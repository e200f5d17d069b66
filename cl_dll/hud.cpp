/*
 * Implements the HUD manager and a handful of HUD-wide helpers. Init registers console commands,
 * message hooks and console variables, initialises each element in a fixed order, then runs the
 * reset handler with no message. VidInit reads the screen size and, on its first successful run,
 * builds three parallel arrays from sprites/hud.txt: handles, rectangles and names, all indexed
 * alike. Later runs only reload the handles, and every run ends by passing VidInit on to each
 * element in the HUD list. The free functions parse saturated integers, turn a compile date into a
 * build number, test the game folder, pick the demo-aware field of view and strip a level path
 * down to a map name.
 */
#include "cl_dll/hud.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/input/input.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/voice_helper.h"
#include "cl_dll/weather/environment.h"
#include "public/float_to_int.h"

CHud gHUD;

cvar_t *cl_charset = nullptr;
cvar_t *con_charset = nullptr;
cvar_t *cl_fog_density = nullptr;
cvar_t *cl_fog_r = nullptr;
cvar_t *cl_fog_g = nullptr;
cvar_t *cl_fog_b = nullptr;
float v_idlescale = 0.0f;
int g_weaponselect_frames = 0;
int g_iRShell = 0;
int g_iPShell = 0;
int g_iShotgunShell = 0;

// Defaults to calloc, so new sprite arrays start zeroed. FreeSpriteArrays releases them with free,
// so any replacement must return memory that free can release.
void *(*CHud::s_pfnAllocSprites)(size_t count, size_t size) = calloc;

namespace {

// The library's build number, as text, from its compile date. Kept inside this file so
// it never meets the program build number of the same name.
const char *Q_buildnum()
{
	// Filled on the first call and reused afterwards, so the date is converted only once; 16 bytes
	// hold any int written in decimal.
	static char buildnum[16];
	if (buildnum[0] == '\0')
		snprintf(buildnum, sizeof(buildnum), "%d", HUD_BuildNumberForDate(__DATE__));
	return buildnum;
}

void CmdSpecial() {}

void CmdGunsmoke()
{
	// When the variable was never registered there is nothing to toggle.
	if (gHUD.cl_gunsmoke == nullptr)
		return;
	// Zero becomes 1 and any other value becomes 0; the change goes through the engine by name.
	gEngfuncs.Cvar_SetValue("cl_gunsmoke", gHUD.cl_gunsmoke->value == 0.0f ? 1.0f : 0.0f);
}

// One forwarding hook per message.
int __MsgFunc_Logo(const char *pszName, int iSize, void *pbuf) { return gHUD.MsgFunc_Logo(pszName, iSize, pbuf); }
int __MsgFunc_ResetHUD(const char *pszName, int iSize, void *pbuf) { return gHUD.MsgFunc_ResetHUD(pszName, iSize, pbuf); }
int __MsgFunc_GameMode(const char *pszName, int iSize, void *pbuf) { return gHUD.MsgFunc_GameMode(pszName, iSize, pbuf); }
int __MsgFunc_InitHUD(const char *pszName, int iSize, void *pbuf) { return gHUD.MsgFunc_InitHUD(pszName, iSize, pbuf); }
int __MsgFunc_ViewMode(const char *pszName, int iSize, void *pbuf) { return gHUD.MsgFunc_ViewMode(pszName, iSize, pbuf); }
int __MsgFunc_SetFOV(const char *pszName, int iSize, void *pbuf) { return gHUD.MsgFunc_SetFOV(pszName, iSize, pbuf); }
int __MsgFunc_Concuss(const char *pszName, int iSize, void *pbuf) { return gHUD.MsgFunc_Concuss(pszName, iSize, pbuf); }
int __MsgFunc_ServerName(const char *pszName, int iSize, void *pbuf) { return gHUD.MsgFunc_ServerName(pszName, iSize, pbuf); }
int __MsgFunc_ShadowIdx(const char *pszName, int iSize, void *pbuf) { return gHUD.MsgFunc_ShadowIdx(pszName, iSize, pbuf); }
int __MsgFunc_Fog(const char *pszName, int iSize, void *pbuf) { return gHUD.MsgFunc_Fog(pszName, iSize, pbuf); }
// Hooked so that the engine has a handler; nothing changes.
int __MsgFunc_Ignored(const char *pszName, int iSize, void *pbuf) { return 1; }
// The weather messages go to g_Environment rather than to gHUD.
int __MsgFunc_Rain(const char *pszName, int iSize, void *pbuf) { return g_Environment.MsgFunc_Rain(pszName, iSize, pbuf); }
int __MsgFunc_Snow(const char *pszName, int iSize, void *pbuf) { return g_Environment.MsgFunc_Snow(pszName, iSize, pbuf); }
int __MsgFunc_WeatherPos(const char *pszName, int iSize, void *pbuf) { return g_Environment.MsgFunc_WeatherPos(pszName, iSize, pbuf); }
int __MsgFunc_ReceiveW(const char *pszName, int iSize, void *pbuf) { return g_Environment.MsgFunc_ReceiveW(pszName, iSize, pbuf); }

}  // namespace

CHud::CHud() = default;

CHud::~CHud()
{
	FreeSpriteArrays();
	FreeHudList();
}

// free accepts null, so this may run when nothing was allocated. Zeroing the count stops the index
// look-ups from touching the freed arrays.
void CHud::FreeSpriteArrays()
{
	free(m_rghSprites);
	free(m_rgrcRects);
	free(m_rgszSpriteNames);
	m_rghSprites = nullptr;
	m_rgrcRects = nullptr;
	m_rgszSpriteNames = nullptr;
	m_iSpriteCount = 0;
}

void CHud::FreeHudList()
{
	// Reads each node's successor before deleting the node.
	while (m_pHudList)
	{
		HUDLIST *next = m_pHudList->pNext;
		delete m_pHudList;
		m_pHudList = next;
	}
}

void CHud::Init()
{
	// Must come first, because m_iGameType decides below whether the spectator GUI is initialised.
	SetGameType();

	gEngfuncs.pfnAddCommand("special", CmdSpecial);
	gEngfuncs.pfnAddCommand("gunsmoke", CmdGunsmoke);

	gEngfuncs.pfnHookUserMsg("Logo", __MsgFunc_Logo);
	gEngfuncs.pfnHookUserMsg("ResetHUD", __MsgFunc_ResetHUD);
	gEngfuncs.pfnHookUserMsg("GameMode", __MsgFunc_GameMode);
	gEngfuncs.pfnHookUserMsg("InitHUD", __MsgFunc_InitHUD);
	gEngfuncs.pfnHookUserMsg("ViewMode", __MsgFunc_ViewMode);
	gEngfuncs.pfnHookUserMsg("SetFOV", __MsgFunc_SetFOV);
	gEngfuncs.pfnHookUserMsg("Concuss", __MsgFunc_Concuss);
	gEngfuncs.pfnHookUserMsg("ServerName", __MsgFunc_ServerName);
	gEngfuncs.pfnHookUserMsg("ShadowIdx", __MsgFunc_ShadowIdx);
	gEngfuncs.pfnHookUserMsg("ADStop", __MsgFunc_Ignored);
	gEngfuncs.pfnHookUserMsg("ItemStatus", __MsgFunc_Ignored);
	gEngfuncs.pfnHookUserMsg("ForceCam", __MsgFunc_Ignored);
	gEngfuncs.pfnHookUserMsg("Spectator", __MsgFunc_Ignored);
	gEngfuncs.pfnHookUserMsg("Fog", __MsgFunc_Fog);
	gEngfuncs.pfnHookUserMsg("Rain", __MsgFunc_Rain);
	gEngfuncs.pfnHookUserMsg("Snow", __MsgFunc_Snow);
	gEngfuncs.pfnHookUserMsg("WeatherPos", __MsgFunc_WeatherPos);
	gEngfuncs.pfnHookUserMsg("ReceiveW", __MsgFunc_ReceiveW);

	gEngfuncs.pfnRegisterVariable("_mgui_menus", "1", FCVAR_ARCHIVE | FCVAR_USERINFO);
	gEngfuncs.pfnRegisterVariable("_cl_autowepswitch", "1", FCVAR_ARCHIVE | FCVAR_USERINFO);
	gEngfuncs.pfnRegisterVariable("_ah", "0", FCVAR_ARCHIVE | FCVAR_USERINFO);
	gEngfuncs.pfnRegisterVariable("numericalmenu", "1", FCVAR_ARCHIVE);
	gEngfuncs.pfnRegisterVariable("numericalmenu_clientonly", "1", FCVAR_ARCHIVE);
	gEngfuncs.pfnRegisterVariable("checkscoreboard", "1", FCVAR_ARCHIVE);
	bmcl_currentmap = gEngfuncs.pfnRegisterVariable("bmcl_currentmap", "", 0);
	bmcl_mapprefix = gEngfuncs.pfnRegisterVariable("bmcl_mapprefix", "", 0);
	bmcl_currentmoney = gEngfuncs.pfnRegisterVariable("bmcl_currentmoney", "0", 0);
	gEngfuncs.pfnRegisterVariable("teammenu_showscores", "0", FCVAR_ARCHIVE);
	gEngfuncs.pfnRegisterVariable("menu_bg_fill", "0", FCVAR_ARCHIVE);
	gEngfuncs.pfnRegisterVariable("buymenu_stayon", "0", FCVAR_ARCHIVE);
	hud_textmode = gEngfuncs.pfnRegisterVariable("hud_textmode", "0", FCVAR_ARCHIVE);
	hud_colored = gEngfuncs.pfnRegisterVariable("hud_colored", "0", FCVAR_ARCHIVE);
	cl_righthand = gEngfuncs.pfnRegisterVariable("cl_righthand", "1", FCVAR_ARCHIVE);
	cl_weather = gEngfuncs.pfnRegisterVariable("cl_weather", "1", FCVAR_ARCHIVE);
	cl_minmodels = gEngfuncs.pfnRegisterVariable("cl_minmodels", "0", FCVAR_ARCHIVE);
	cl_min_t = gEngfuncs.pfnRegisterVariable("cl_min_t", "1", FCVAR_ARCHIVE);
	cl_min_ct = gEngfuncs.pfnRegisterVariable("cl_min_ct", "2", FCVAR_ARCHIVE);
	default_fov = gEngfuncs.pfnRegisterVariable("default_fov", "90", 0);
	m_pCvarDraw = gEngfuncs.pfnRegisterVariable("hud_draw", "1", FCVAR_ARCHIVE);
	fastsprites = gEngfuncs.pfnRegisterVariable("fastsprites", "0", FCVAR_ARCHIVE);
	cl_gunsmoke = gEngfuncs.pfnRegisterVariable("cl_gunsmoke", "0", FCVAR_ARCHIVE);
	cl_weapon_sparks = gEngfuncs.pfnRegisterVariable("cl_weapon_sparks", "1", FCVAR_ARCHIVE);
	cl_weapon_wallpuff = gEngfuncs.pfnRegisterVariable("cl_weapon_wallpuff", "1", FCVAR_ARCHIVE);
	zoom_sens_ratio = gEngfuncs.pfnRegisterVariable("zoom_sensitivity_ratio", "1.2", 0);
	cl_charset = gEngfuncs.pfnGetCvarPointer("cl_charset");
	con_charset = gEngfuncs.pfnGetCvarPointer("con_charset");
	cl_viewbob = gEngfuncs.pfnRegisterVariable("cl_viewbob", "1", FCVAR_ARCHIVE);
	m_pShowHealth = gEngfuncs.pfnRegisterVariable("scoreboard_showhealth", "1", FCVAR_ARCHIVE);
	m_pShowMoney = gEngfuncs.pfnRegisterVariable("scoreboard_showmoney", "1", FCVAR_ARCHIVE);
	m_pCvarColor = gEngfuncs.pfnRegisterVariable("hud_color", "255 160 0", FCVAR_ARCHIVE);
	// The fog variables exist only when developer is above zero; otherwise those globals stay null
	// and their users must check for that.
	if (gEngfuncs.pfnGetCvarFloat("developer") > 0.0f)
	{
		cl_fog_density = gEngfuncs.pfnRegisterVariable("cl_fog_density", "0", 0);
		cl_fog_r = gEngfuncs.pfnRegisterVariable("cl_fog_r", "0", 0);
		cl_fog_g = gEngfuncs.pfnRegisterVariable("cl_fog_g", "0", 0);
		cl_fog_b = gEngfuncs.pfnRegisterVariable("cl_fog_b", "0", 0);
	}
	// Holds the text from Q_buildnum, which is read back for the start-up line below.
	gEngfuncs.pfnRegisterVariable("bmcl_ver", Q_buildnum(), FCVAR_USERINFO | FCVAR_TAVRUNDLL);

	m_iFOV = 0;
	m_iLogo = 0;
	m_pSpriteList = nullptr;
	// Empties any list left by an earlier Init before the elements' Init calls run.
	FreeHudList();
	m_flTime = 1.0f;
	m_iNoConsolePrint = 0;
	m_szServerName[0] = '\0';

	Localize_Init();

	m_SniperScope.Init();
	m_NVG.Init();
	m_Ammo.Init();
	m_Health.Init();
	m_Radio.Init();
	m_Timer.Init();
	m_Money.Init();
	m_AmmoSecondary.Init();
	m_Train.Init();
	m_Battery.Init();
	m_StatusIcons.Init();
	m_Radar.Init();
	m_Scenario.Init();
	m_SayText.Init();
	m_Spectator.Init();
	m_Geiger.Init();
	m_Flash.Init();
	m_Message.Init();
	m_StatusBar.Init();
	m_DeathNotice.Init();
	m_TextMessage.Init();
	m_MOTD.Init();
	m_ProgressBar.Init();
	m_Menu.Init();
	if (m_iGameType != GAME_BMCAMP)
		m_SpectatorGui.Init();
	m_Scoreboard.Init();

	if (CVoiceStatus *voice = GetClientVoice())
		voice->Init(&g_VoiceStatusHelper);

	const char *ver = gEngfuncs.pfnGetCvarString("bmcl_ver");
	gEngfuncs.Con_Printf("%s: ^2BMKClient^7 ver. %s initialized.\n", "Init", ver != nullptr ? ver : "");

	// Sets the starting state through the reset handler with a null buffer, so that handler must
	// accept an absent message.
	MsgFunc_ResetHUD(nullptr, 0, nullptr);
}

void CHud::VidInit()
{
	// The size field is set before the engine fills the structure.
	m_scrinfo.iSize = sizeof(m_scrinfo);
	gEngfuncs.pfnGetScreenInfo(&m_scrinfo);
	m_truescrinfo.iWidth = Q_TruncateToInt(gEngfuncs.pfnGetCvarFloat("vid_width"));
	m_truescrinfo.iHeight = Q_TruncateToInt(gEngfuncs.pfnGetCvarFloat("vid_height"));

	m_hsprLogo = 0;
	// Fixed at 640, so only records of that resolution are used.
	m_iRes = 640;
	// A screen without a size would make every scaled character infinitely wide.
	if (m_scrinfo.iWidth > 0 && m_truescrinfo.iWidth > 0)
		m_flScale = static_cast<float>(m_truescrinfo.iWidth) / static_cast<float>(m_scrinfo.iWidth);
	else
		m_flScale = 1.0f;

	// The first pass counts the 640 records to size the arrays, and the second fills them. Once
	// the list is kept, later calls go to the else branch.
	if (m_pSpriteList == nullptr)
	{
		FreeSpriteArrays();
		m_iSpriteCountAllRes = 0;
		m_pSpriteList = gEngfuncs.pfnSPR_GetList("sprites/hud.txt", &m_iSpriteCountAllRes);
		// A negative count from the engine is treated as an empty list.
		if (m_iSpriteCountAllRes < 0)
			m_iSpriteCountAllRes = 0;
		if (m_pSpriteList)
		{
			int count = 0;
			for (int j = 0; j < m_iSpriteCountAllRes; ++j)
			{
				if (m_pSpriteList[j].iRes == m_iRes)
					++count;
			}

			if (count > 0)
			{
				m_rghSprites = static_cast<HSPRITE *>(s_pfnAllocSprites(count, sizeof(HSPRITE)));
				m_rgrcRects = static_cast<wrect_t *>(s_pfnAllocSprites(count, sizeof(wrect_t)));
				m_rgszSpriteNames = static_cast<char *>(s_pfnAllocSprites(count, HUD_SPRITE_NAME_LENGTH));
			}
			// If any one of the three allocations fails, all three are freed and the count stays
			// 0, so the look-ups return defaults.
			if (count > 0 && (!m_rghSprites || !m_rgrcRects || !m_rgszSpriteNames))
			{
				gEngfuncs.pfnConsolePrint("CHud::VidInit(): Cannot allocate memory");
				if (g_iQorv)
					Host_ErrorIfBound("CHud::VidInit(): Cannot allocate memory");
				// Forget the list too, so that the next video init starts over.
				FreeSpriteArrays();
				m_pSpriteList = nullptr;
			}
			else
			{
				m_iSpriteCount = count;
				int index = 0;
				// Stopping at m_iSpriteCount keeps the writes inside the arrays sized by the
				// counting pass.
				for (int j = 0; j < m_iSpriteCountAllRes && index < m_iSpriteCount; ++j)
				{
					const client_sprite_t &rec = m_pSpriteList[j];
					if (rec.iRes != m_iRes)
						continue;
					char sz[256];
					// Q_snprintf cuts the path at 255 characters.
					Q_snprintf(sz, sizeof(sz), "sprites/%s.spr", rec.szSprite);
					m_rghSprites[index] = gEngfuncs.pfnSPR_Load(sz);
					m_rgrcRects[index] = rec.rc;
					// The slot keeps the first 24 characters, terminated only when the name is shorter.
					char *slot = &m_rgszSpriteNames[index * HUD_SPRITE_NAME_LENGTH];
					memset(slot, 0, HUD_SPRITE_NAME_LENGTH);
					// The memset pads the slot with zeros, and strnlen caps the copy at the slot
					// size.
					memcpy(slot, rec.szName, strnlen(rec.szName, HUD_SPRITE_NAME_LENGTH));
					++index;
				}
			}
		}
	}
	else
	{
		// Walks the records with the same filter and order as the build pass, so each reloaded
		// handle lands on its old index; the names and rectangles are kept.
		int index = 0;
		for (int j = 0; j < m_iSpriteCountAllRes && index < m_iSpriteCount; ++j)
		{
			const client_sprite_t &rec = m_pSpriteList[j];
			if (rec.iRes != m_iRes)
				continue;
			char sz[256];
			Q_snprintf(sz, sizeof(sz), "sprites/%s.spr", rec.szSprite);
			m_rghSprites[index] = gEngfuncs.pfnSPR_Load(sz);
			++index;
		}
	}

	// The font size comes from this sprite's rectangle; for example, left 0, right 20, top 0,
	// bottom 24 gives a 20 by 24 character cell.
	m_HUD_number_0 = GetSpriteIndex("number_0");
	if (m_HUD_number_0 != -1)
	{
		if (g_iQorv && gRenderAPI.GL_LoadTexture)
			m_WhiteTex = gRenderAPI.GL_LoadTexture("*white", nullptr, 0, 0);
		const wrect_t &rc = GetSpriteRect(m_HUD_number_0);
		m_iFontWidth = rc.right - rc.left;
		m_iFontHeight = rc.bottom - rc.top;
	}
	else
	{
		// When g_iQorv is set this returns early, so the gas puff sprite is not loaded and no
		// element gets VidInit.
		if (g_iQorv)
		{
			Host_ErrorIfBound("Failed to get number_0 sprite index. Check your game data!");
			return;
		}
		m_iFontWidth = 0;
		m_iFontHeight = 0;
	}

	m_hGasPuff = gEngfuncs.pfnSPR_Load("sprites/gas_puff_01.spr");

	// Runs last, so the sprite table and font size are in place when each element's VidInit runs.
	for (HUDLIST *pList = m_pHudList; pList; pList = pList->pNext)
		pList->p->VidInit();
}

// Appends at the tail, so elements are driven in the order they were added. A null element or a
// failed node allocation is dropped, and adding an element twice gives it two nodes.
void CHud::AddHudElem(CHudBase *phudelem)
{
	if (phudelem == nullptr)
		return;
	HUDLIST *pdl = new (std::nothrow) HUDLIST;
	if (pdl == nullptr)
	{
		gEngfuncs.pfnConsolePrint("Cannot allocate memory!\n");
		return;
	}
	pdl->p = phudelem;
	pdl->pNext = nullptr;

	if (m_pHudList == nullptr)
	{
		m_pHudList = pdl;
		return;
	}
	HUDLIST *ptemp = m_pHudList;
	while (ptemp->pNext)
		ptemp = ptemp->pNext;
	ptemp->pNext = pdl;
}

void CHud::SetGameType()
{
	// Any folder that is neither bmcamp nor bmalt counts as GAME_BMARK.
	if (HUD_IsGame("bmcamp"))
		m_iGameType = GAME_BMCAMP;
	else if (HUD_IsGame("bmalt"))
		m_iGameType = GAME_BMALT;
	else
		m_iGameType = GAME_BMARK;
}

void CHud::UpdateDefaultHUDColor()
{
	int r, g, b;
	// Expects three integers, clamps each to 0–255 and packs them as 0xRRGGBB. For example, "300
	// -5 16" becomes 255, 0, 16, which is 0xFF0010. With fewer than three numbers the default
	// 0xFFA000 is used.
	if (m_pCvarColor && m_pCvarColor->string && sscanf(m_pCvarColor->string, "%d %d %d", &r, &g, &b) == 3)
	{
		r = r < 0 ? 0 : (r > 255 ? 255 : r);
		g = g < 0 ? 0 : (g > 255 ? 255 : g);
		b = b < 0 ? 0 : (b > 255 ? 255 : b);
		m_iDefaultHUDColor = (static_cast<unsigned long>(r) << 16) | (static_cast<unsigned long>(g) << 8) | b;
	}
	else
	{
		m_iDefaultHUDColor = HUD_DEFAULT_COLOR;
	}
}

HSPRITE CHud::GetSprite(int index) const
{
	// Indexes outside the list, or an array that was never built, give handle 0.
	if (index < 0 || index >= m_iSpriteCount || m_rghSprites == nullptr)
		return 0;
	return m_rghSprites[index];
}

const wrect_t &CHud::GetSpriteRect(int index) const
{
	// Static, so the reference returned for a bad index stays valid after the call.
	static const wrect_t empty = {0, 0, 0, 0};
	if (index < 0 || index >= m_iSpriteCount || m_rgrcRects == nullptr)
		return empty;
	return m_rgrcRects[index];
}

// Linear search comparing at most 24 characters, so a query matches a stored name that was cut to
// 24 characters if their first 24 agree. A miss is logged and gives -1.
int CHud::GetSpriteIndex(const char *SpriteName) const
{
	if (SpriteName != nullptr && m_rgszSpriteNames != nullptr)
	{
		for (int i = 0; i < m_iSpriteCount; ++i)
		{
			if (strncmp(SpriteName, &m_rgszSpriteNames[i * HUD_SPRITE_NAME_LENGTH], HUD_SPRITE_NAME_LENGTH) == 0)
				return i;
		}
	}
	gEngfuncs.Con_Printf("GetSpriteIndex: %s sprite not found\n", SpriteName != nullptr ? SpriteName : "");
	return -1;
}

// With the default 0xFFA000 and brightness 128, integer division gives 128, 80 and 0.
HudColor HUD_ScaledColor(int brightness)
{
	const unsigned long c = gHUD.m_iDefaultHUDColor;
	return {static_cast<int>((c >> 16) & 0xFF) * brightness / 255, static_cast<int>((c >> 8) & 0xFF) * brightness / 255,
		static_cast<int>(c & 0xFF) * brightness / 255};
}

// strtoll skips leading whitespace, and reading stops at the first text without digits. For
// example, "5 99999999999 x" with count 3 stores 5 and INT_MAX and returns 2.
int HUD_ScanInts(const char *text, int *values, int count)
{
	if (text == nullptr)
		return 0;
	int read = 0;
	for (; read < count; ++read)
	{
		char *end = nullptr;
		const long long value = strtoll(text, &end, 10);
		if (end == text)
			break;
		values[read] = value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : static_cast<int>(value));
		text = end;
	}
	return read;
}

// Reads the date's day at offset 4 (atoi skips a leading space) and its year at offset 7. It
// counts days from 1 January 1901 with a 365.25-day year, then subtracts 41940.
int HUD_BuildNumberForDate(const char *date)
{
	static const char *const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
	static const int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	if (date == nullptr || strlen(date) < 11)
		return 0;

	// An unknown month counts as December: all eleven months before it and the leap day.
	int m = 0;
	for (; m < 11; ++m)
	{
		if (strncasecmp(date, months[m], 3) == 0)
			break;
	}
	int days = 0;
	for (int i = 0; i < m; ++i)
		days += month_days[i];
	const int day = atoi(date + 4);
	const int year = atoi(date + 7);
	// Worked case: "Mar  1 2016" gives 59 days for January and February, plus 42003 from 115 ×
	// 365.25, plus 0. The leap day brings this to 42063, and subtracting 41940 gives 123.
	days += static_cast<int>((year - 1901) * 365.25) + day - 1;
	if (year % 4 == 0 && m > 1)
		++days;
	return days - 41940;
}

bool HUD_IsGame(const char *game)
{
	// An unknown or empty game folder, or a null name, never matches.
	const char *gamedir = gEngfuncs.pfnGetGameDirectory();
	if (gamedir == nullptr || gamedir[0] == '\0' || game == nullptr)
		return false;
	char gd[1024];
	COM_FileBase(gamedir, gd);
	return strcasecmp(gd, game) == 0;
}

float HUD_GetFOV()
{
	demo_api_t *demo = gEngfuncs.pDemoAPI;
	// While a demo is recording, each call writes the current field of view's four raw bytes into
	// it.
	if (demo && demo->IsRecording && demo->IsRecording())
	{
		unsigned char buf[4];
		memcpy(buf, &g_lastFOV, sizeof(buf));
		Demo_WriteBuffer(TYPE_ZOOM, sizeof(buf), buf);
	}
	// During playback the demo's value replaces g_lastFOV and is returned instead.
	if (demo && demo->IsPlayingback && demo->IsPlayingback())
	{
		g_lastFOV = g_demozoom;
		return g_demozoom;
	}
	return g_lastFOV;
}

void HUD_MapNameFromLevel(const char *level, char *out, size_t size)
{
	if (out == nullptr || size == 0)
		return;
	out[0] = '\0';
	if (level == nullptr || level[0] == '\0')
		return;
	const size_t len = strlen(level);
	// "maps/" in front and the extension behind; a name too short for both is kept whole.
	const char *start = level;
	size_t n = len;
	// For example, "maps/de_dust.bsp" has length 16, so the copy starts at offset 5 and takes 7
	// characters: "de_dust". A 9-character level gives an empty name.
	if (len >= 9)
	{
		start = level + 5;
		n = len - 9;
	}
	// The result is capped at 63 characters, then at whatever fits in out with its terminator.
	if (n > 63)
		n = 63;
	if (n > size - 1)
		n = size - 1;
	memcpy(out, start, n);
	out[n] = '\0';
}
