// Stand-in for the spectator controller until it is built: it joins the HUD list, draws
// nothing, registers its inset mode and auto-director variables, so that m_pip and
// m_autoDirector are never null, carries the fields the view reads and writes, and
// counts the entities marked on the overview.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/basetypes.h"
#include "engine/cl_entity.h"
#include "engine/cvar.h"

// The overview layer's inset window, in a 640 x 480 frame.
struct overviewInfo_t
{
	float insetWindowX = 0.0f;
	float insetWindowY = 0.0f;
	float insetWindowWidth = 0.0f;
	float insetWindowHeight = 0.0f;
};

class CHudSpectator : public CHudBase
{
public:
	int Init() override;

	void DirectorMessage(int iSize, void *pbuf);
	// A death for the overview map's markers; nothing yet.
	void DeathMessage(int victim) {}
	// Reactions to the movement buttons while observing, given as their button bit.
	int HandleButtonsDown(int ButtonPressed) { return 0; }
	int HandleButtonsUp(int ButtonPressed) { return 0; }

	// Marks an entity on the overview map until killTime; here it only counts the marks.
	bool AddOverviewEntityToList(HSPRITE sprite, cl_entity_t *ent, float killTime);
	int m_iOverviewMarks = 0;
	cl_entity_t *m_pLastOverviewEntity = nullptr;
	// An entity offered while observing, for the overview map; counted like the marks.
	bool AddOverviewEntity(int type, cl_entity_t *ent, const char *modelname) { return AddOverviewEntityToList(0, ent, 0.0f); }
	// The overview map of the normal triangle pass; nothing yet.
	void DrawOverview() {}

	cvar_t *m_pip;           // spec_pip_internal, the inset mode (3: in-eye)
	cvar_t *m_autoDirector;  // spec_autodirector_internal: the chase camera follows the director
	int m_iObserverFlags = 0;
	vec3_t m_mapOrigin = {};
	float m_mapZoom = 0.0f;
	overviewInfo_t m_OverviewData;
	vec3_t m_cameraOrigin = {};
	vec3_t m_cameraAngles = {};
	int m_iDrawCycle = 0;  // 0 while the main view is computed, 1 for the inset
	CHudSpectator();
};
