// One line of text near the bottom left (or centred) that the server composes from a
// template and up to seven numbers: usually the name, team relation and health of the
// player under the crosshair.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cvar.h"

#define MAX_STATUSTEXT_LENGTH 128
#define MAX_STATUSBAR_VALUES 8
#define MAX_STATUSBAR_LINES 1

class CHudStatusBar : public CHudBase
{
public:
	~CHudStatusBar() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float fTime) override;
	void Reset() override;

	void ParseStatusString(int line_num);

	int MsgFunc_StatusText(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_StatusValue(const char *pszName, int iSize, void *pbuf);

	char m_szStatusText[MAX_STATUSBAR_LINES][MAX_STATUSTEXT_LENGTH] = {};  // the template
	char m_szStatusBar[MAX_STATUSBAR_LINES][MAX_STATUSTEXT_LENGTH] = {};   // the line drawn
	int m_iStatusValues[MAX_STATUSBAR_VALUES] = {};                        // entry 0 is always 1
	int m_bReparseString = 0;
	float *m_pflNameColors[MAX_STATUSBAR_LINES] = {};
	cvar_t *hud_centerid = nullptr;
};
