// Stand-in for the spectator controller until it is built: it joins the HUD list, draws
// nothing and registers its inset mode, so that m_pip is never null; it counts the
// entities marked on the overview.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cl_entity.h"
#include "engine/cvar.h"

class CHudSpectator : public CHudBase
{
public:
	int Init() override;

	void DirectorMessage(int iSize, void *pbuf);
	// Reactions to the movement buttons while observing, given as their button bit.
	int HandleButtonsDown(int ButtonPressed) { return 0; }
	int HandleButtonsUp(int ButtonPressed) { return 0; }

	// Marks an entity on the overview map until killTime; here it only counts the marks.
	bool AddOverviewEntityToList(HSPRITE sprite, cl_entity_t *ent, float killTime);
	int m_iOverviewMarks = 0;
	cl_entity_t *m_pLastOverviewEntity = nullptr;

	cvar_t *m_pip;  // spec_pip_internal, the inset mode (3: in-eye)
	CHudSpectator();
};
