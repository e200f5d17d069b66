// The spectator controller: the observer modes of the main and the inset view, the
// spectated player, the movement keys turned into spectator actions, the director's
// messages, and the overview map (its layout file, its picture and markers, and the
// player names drawn over it).
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/basetypes.h"
#include "engine/client_records.h"
#include "cl_dll/player_info.h"
#include "engine/cvar.h"

struct cl_entity_s;
struct model_s;

#define MAX_SPEC_HUD_MESSAGES 8
#define MAX_OVERVIEW_ENTITIES 128

// Observer modes, the values of g_iUser1.
enum
{
	OBS_NONE = 0,
	OBS_CHASE_LOCKED = 1,
	OBS_CHASE_FREE = 2,
	OBS_ROAMING = 3,
	OBS_IN_EYE = 4,
	OBS_MAP_FREE = 5,
	OBS_MAP_CHASE = 6
};

// Inset modes, the values of spec_pip_internal.
enum
{
	INSET_OFF = 0,
	INSET_CHASE_LOCKED = 1,
	INSET_CHASE_FREE = 2,
	INSET_IN_EYE = 3,
	INSET_MAP_FREE = 4,
	INSET_MAP_CHASE = 5
};

// The overview layout of the level: where its picture lies and where the inset goes.
struct overviewInfo_t
{
	char map[64];
	vec3_t origin;
	float zoom;
	int layers;
	float layersHeights[1];
	char layersImages[1][255];
	qboolean rotated;
	int insetWindowX;
	int insetWindowY;
	int insetWindowHeight;
	int insetWindowWidth;
};

// One map marker; a free slot has no sprite and no entity.
struct overviewEntity_t
{
	HSPRITE hSprite;
	struct cl_entity_s *entity;
	double killTime;
};

class CHudSpectator : public CHudBase
{
public:
	CHudSpectator();
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;
	void InitHUDData() override;

	void SetModes(int iNewMainMode, int iNewInsetMode);
	void FindNextPlayer(bool bReverse);
	bool IsActivePlayer(struct cl_entity_s *ent);
	void HandleButtonsDown(int ButtonPressed);
	void HandleButtonsUp(int ButtonPressed);
	int ToggleInset(bool allowOff);
	void SetSpectatorStartPosition();
	bool UTIL_FindEntityInMap(const char *name, float *origin, float *angle);
	static void UTIL_StringToVector(float *pVector, const char *pString);

	void DirectorMessage(int iSize, void *pbuf);

	// The overview map.
	bool ParseOverviewFile();
	void LoadMapSprites();
	void DrawOverview();
	void DrawOverviewLayer();
	void DrawOverviewEntities();
	void CheckOverviewEntities();
	bool AddOverviewEntity(int type, struct cl_entity_s *ent, const char *modelname);
	bool AddOverviewEntityToList(HSPRITE sprite, struct cl_entity_s *ent, double killTime);
	void DeathMessage(int victim);
	void DrawPlayerNames();

	// The console commands.
	void SpectatorMode();
	void SpectatorSpray();
	void SpectatorHelp();
	void SpectatorMenu();
	void SpecDrawNames();
	void SpecDrawCone();
	void SpecDrawStatus();
	void HudSayText();
	void SpecAutoDirector();
	void SpecPip();

	int m_iDrawCycle = 0;  // 0 while the main view is set up and drawn, 1 for the inset
	client_textmessage_t m_HUDMessages[MAX_SPEC_HUD_MESSAGES] = {};
	char m_HUDMessageText[MAX_SPEC_HUD_MESSAGES][128] = {};
	int m_lastHudMessage = 0;
	overviewInfo_t m_OverviewData = {};
	overviewEntity_t m_OverviewEntities[MAX_OVERVIEW_ENTITIES] = {};
	int m_iObserverFlags = 0;
	int m_iSpectatorNumber = 0;
	float m_mapZoom = 0.0f;
	vec3_t m_mapOrigin = {};
	cvar_t *m_drawnames = nullptr;
	cvar_t *m_drawcone = nullptr;
	cvar_t *m_drawstatus = nullptr;
	cvar_t *m_HUD_saytext = nullptr;
	cvar_t *m_autoDirector = nullptr;
	float m_lastAutoDirector = 0.0f;
	cvar_t *m_pip = nullptr;
	qboolean m_chatEnabled = 0;
	vec3_t m_cameraOrigin = {};
	vec3_t m_cameraAngles = {};
	vec3_t m_vPlayerPos[MAX_PLAYERS] = {};
	HSPRITE m_hsprPlayerC4 = 0, m_hsprPlayerVIP = 0, m_hsprHostage = 0, m_hsprBackpack = 0, m_hsprBomb = 0,
			m_hsprPlayerBlue = 0, m_hsprPlayerRed = 0, m_hsprPlayer = 0, m_hsprCamera = 0, m_hsprPlayerDead = 0,
			m_hsprViewcone = 0, m_hsprUnkownMap = 0, m_hsprBeam = 0;
	wrect_t m_crosshairRect = {};
	struct model_s *m_MapSprite = nullptr;
	float m_flNextObserverInput = 0.0f;
	float m_zoomDelta = 0.0f;
	float m_moveDelta = 0.0f;
	int m_lastPrimaryObject = 0;
	int m_lastSecondaryObject = 0;

private:
	void ClearOverview();
	void ClearMarkers();
	int InsetMode() const;
};
