// The HUD manager: one object, gHUD, holding every HUD element as a member, the
// HUD-wide state (time, screen, sprite list, field of view, game type, console
// variables) and the list through which the elements are driven.
#pragma once

#include <cstddef>

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/ammo/ammo_secondary.h"
#include "cl_dll/deathnotice/hud_deathnotice.h"
#include "cl_dll/health/hud_health.h"
#include "cl_dll/hud/hud_money.h"
#include "cl_dll/hud/hud_motd.h"
#include "cl_dll/hud/hud_radar.h"
#include "cl_dll/hud/hud_radio.h"
#include "cl_dll/hud/hud_scenario.h"
#include "cl_dll/hud/hud_scoreboard.h"
#include "cl_dll/hud/hud_sniperscope.h"
#include "cl_dll/hud/hud_timer.h"
#include "cl_dll/hud_base.h"
#include "cl_dll/menu/hud_menu.h"
#include "cl_dll/status/hud_battery.h"
#include "cl_dll/status/hud_flashlight.h"
#include "cl_dll/status/hud_geiger.h"
#include "cl_dll/status/hud_status_icons.h"
#include "cl_dll/status/hud_train.h"
#include "cl_dll/text/hud_message.h"
#include "cl_dll/text/hud_saytext.h"
#include "cl_dll/text/hud_statusbar.h"
#include "cl_dll/text/text_message.h"
#include "engine/client_records.h"
#include "engine/cvar.h"
#include "public/crtlib.h"

#include "cl_dll/hud/hud_spectator.h"
#include "cl_dll/hud/hud_spectator_gui.h"

// m_iHideHUDDisplay bits.
enum
{
	HIDEHUD_WEAPONS = 1,
	HIDEHUD_FLASHLIGHT = 2,
	HIDEHUD_ALL = 4,
	HIDEHUD_HEALTH = 8,
	HIDEHUD_CROSSHAIR = 64
};

// m_iGameType values.
enum
{
	GAME_BMARK = 0,
	GAME_BMALT = 1,
	GAME_BMCAMP = 2  // the single-player edition
};

#define HUD_SPRITE_NAME_LENGTH 24
#define HUD_DEFAULT_COLOR 0xFFA000

class CHud
{
public:
	CHud();
	~CHud();
	CHud(const CHud &) = delete;
	CHud &operator=(const CHud &) = delete;

	void Init();
	void VidInit();
	void Think();
	int Redraw(float flTime, int intermission);
	int UpdateClientData(client_data_t *cdata, float changeTime);
	void Reset();
	void Shutdown();

	void AddHudElem(CHudBase *phudelem);
	void SetGameType();
	void UpdateDefaultHUDColor();

	// Sprite list look-ups; any index outside the list gives 0 or the empty rectangle.
	HSPRITE GetSprite(int index) const;
	const wrect_t &GetSpriteRect(int index) const;
	int GetSpriteIndex(const char *SpriteName) const;
	int GetCharWidth(unsigned char c) const { return m_scrinfo.charWidths[c]; }
	int GetCharHeight() const { return m_scrinfo.iCharHeight; }
	float GetSensitivity() const { return m_flMouseSensitivity; }
	int GetGameType() const { return m_iGameType; }
	int GetSpriteRes() const { return m_iRes; }

	// The HUD's own messages.
	int MsgFunc_Logo(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ResetHUD(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_GameMode(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_InitHUD(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ViewMode(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_SetFOV(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_Concuss(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ServerName(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ShadowIdx(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_Fog(const char *pszName, int iSize, void *pbuf);

	// Time.
	float m_flTime = 0.0f;
	float m_fOldTime = 0.0f;
	double m_flTimeDelta = 0.0;
	float m_flScale = 1.0f;

	// The local player.
	vec3_t m_vecOrigin = {};
	vec3_t m_vecAngles = {};
	int m_iKeyBits = 0;
	int m_iWeaponBits = 0;
	bool m_fPlayerDead = false;  // set by the health element
	int m_iHideHUDDisplay = 0;
	int m_iFOV = 0;
	int m_Teamplay = 0;
	int m_iIntermission = 0;
	int m_iNoConsolePrint = 0;
	char m_szServerName[64] = {};

	// Screen.
	SCREENINFO m_scrinfo = {};
	SCREENINFO m_truescrinfo = {};
	int m_iFontWidth = 0;
	int m_iFontHeight = 0;
	int m_HUD_number_0 = -1;
	int m_WhiteTex = 0;
	HSPRITE m_hGasPuff = 0;
	unsigned long m_iDefaultHUDColor = HUD_DEFAULT_COLOR;

	// The HUD sprite list: records of the HUD resolution, in file order.
	client_sprite_t *m_pSpriteList = nullptr;  // the engine's parsed list, all resolutions
	int m_iSpriteCountAllRes = 0;
	int m_iSpriteCount = 0;
	HSPRITE *m_rghSprites = nullptr;
	wrect_t *m_rgrcRects = nullptr;
	char *m_rgszSpriteNames = nullptr;  // HUD_SPRITE_NAME_LENGTH characters per index
	int m_iRes = 640;

	HSPRITE m_hsprLogo = 0;
	int m_iLogo = 0;
	float m_flMouseSensitivity = 0.0f;
	int m_iConcussionEffect = 0;
	int m_iGameType = GAME_BMARK;

	// Console variables.
	cvar_t *m_pCvarDraw = nullptr;
	cvar_t *fastsprites = nullptr;
	cvar_t *cl_weapon_wallpuff = nullptr;
	cvar_t *cl_weapon_sparks = nullptr;
	cvar_t *cl_righthand = nullptr;
	cvar_t *cl_weather = nullptr;
	cvar_t *cl_minmodels = nullptr;
	cvar_t *cl_min_t = nullptr;
	cvar_t *cl_min_ct = nullptr;
	cvar_t *cl_gunsmoke = nullptr;
	cvar_t *hud_textmode = nullptr;
	cvar_t *hud_colored = nullptr;
	cvar_t *bmcl_currentmoney = nullptr;
	cvar_t *bmcl_currentmap = nullptr;
	cvar_t *bmcl_mapprefix = nullptr;
	cvar_t *cl_viewbob = nullptr;
	cvar_t *m_pCvarColor = nullptr;
	cvar_t *m_pShowHealth = nullptr;
	cvar_t *m_pShowMoney = nullptr;
	cvar_t *default_fov = nullptr;
	cvar_t *zoom_sens_ratio = nullptr;

	HUDLIST *m_pHudList = nullptr;

	// Elements.
	CHudAmmo m_Ammo;
	CHudHealth m_Health;
	CHudSpectator m_Spectator;
	CHudGeiger m_Geiger;
	CHudBattery m_Battery;
	CHudTrain m_Train;
	CHudFlashlight m_Flash;
	CHudMessage m_Message;
	CHudStatusBar m_StatusBar;
	CHudDeathNotice m_DeathNotice;
	CHudSayText m_SayText;
	CHudMenu m_Menu;
	CHudAmmoSecondary m_AmmoSecondary;
	CHudTextMessage m_TextMessage;
	CHudStatusIcons m_StatusIcons;
	CHudScoreboard m_Scoreboard;
	CHudMOTD m_MOTD;
	CHudMoney m_Money;
	CHudTimer m_Timer;
	CHudRadio m_Radio;
	CHudProgressBar m_ProgressBar;
	CHudSniperScope m_SniperScope;
	CHudNVG m_NVG;
	CHudRadar m_Radar;
	CHudSpectatorGui m_SpectatorGui;
	CHudScenario m_Scenario;

	// How the sprite arrays are allocated; replaceable so that a failed allocation
	// can be exercised.
	static void *(*s_pfnAllocSprites)(size_t count, size_t size);

private:
	void FreeSpriteArrays();
	void FreeHudList();
	void DrawLogo(float flTime);
};

extern CHud gHUD;

// Library globals kept with the HUD.
extern cvar_t *cl_charset;
extern cvar_t *con_charset;
extern cvar_t *cl_fog_density;
extern cvar_t *cl_fog_r;
extern cvar_t *cl_fog_g;
extern cvar_t *cl_fog_b;
extern float v_idlescale;
extern int g_weaponselect_frames;
extern int g_iRShell;
extern int g_iPShell;
extern int g_iShotgunShell;

// Reads up to count integers from text as sscanf's "%d %d ..." would, each saturated to
// the int range instead of overflowing; returns how many were read.
int HUD_ScanInts(const char *text, int *values, int count);

// The HUD colour's components, each scaled by brightness / 255 and truncated.
struct HudColor
{
	int r, g, b;
};
HudColor HUD_ScaledColor(int brightness = 255);

// The field of view for this frame (recording or playing back a demo included).
float HUD_GetFOV();
// The build number for a compile date written "Mmm dd yyyy".
int HUD_BuildNumberForDate(const char *date);
// Whether the engine's game folder is that game (last path component, any case).
bool HUD_IsGame(const char *game);
// Last path component of in, without its extension, cut to the size of out.
template <size_t N>
void COM_FileBase(const char *in, char (&out)[N])
{
	COM_FileBase(in, out, N);
}
// The level name without its "maps/" folder and extension, into out of size bytes.
void HUD_MapNameFromLevel(const char *level, char *out, size_t size);
