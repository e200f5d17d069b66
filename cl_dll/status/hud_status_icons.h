// Up to four small icons the server turns on and off by HUD sprite name, stacked upwards
// from the middle of the left screen edge; the bomb icon flashes red in a bomb zone.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cdll_int.h"

#define MAX_ICONSPRITES 4
#define MAX_ICONSPRITENAME_LENGTH 24

class CHudStatusIcons : public CHudBase
{
public:
	~CHudStatusIcons() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;

	int MsgFunc_StatusIcon(const char *pszName, int iSize, void *pbuf);

	void EnableIcon(const char *pszIconName, unsigned char red, unsigned char green, unsigned char blue);
	void DisableIcon(const char *pszIconName);

	struct icon_sprite_t
	{
		char szSpriteName[MAX_ICONSPRITENAME_LENGTH];  // empty = free
		HSPRITE spr;                                   // 0 = nothing to draw
		wrect_t rc;
		unsigned char r, g, b;
		unsigned char secR, secG, secB;
		float flTimeToChange;
	};
	icon_sprite_t m_IconList[MAX_ICONSPRITES] = {};

private:
	// The entry showing that name, any letter case; -1 when none.
	int FindIcon(const char *name) const;
};
