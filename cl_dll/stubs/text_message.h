// Temporary stand-in for the text-message element while it is being written.
#pragma once

#include "cl_dll/hud_base.h"

class CHudTextMessage : public CHudBase
{
public:
	int Init() override;
	int MsgFunc_TextMsg(const char *pszName, int iSize, void *pbuf);
};
