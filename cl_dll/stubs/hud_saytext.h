// Stand-in for the chat lines until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudSayText : public CHudBase
{
public:
	int Init() override;

	// One finished chat line; the stand-in keeps the last one so that callers can be checked.
	void SayTextPrint(const char *pszBuf, int iBufSize, int clientIndex);

	char m_szLastLine[512] = {};
	int m_iLastClient = 0;
};
