#include "cl_dll/hud.h"

int CHudTextMessage::Init()
{
	gHUD.AddHudElem(this);
	m_iFlags = 0;
	return 1;
}

int CHudTextMessage::MsgFunc_TextMsg(const char *pszName, int iSize, void *pbuf)
{
	return 1;
}
