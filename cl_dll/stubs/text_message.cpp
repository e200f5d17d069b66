// Temporary stand-in for the text-message element; it steps aside once the element is there.
#if !__has_include("cl_dll/text_message.h") && !__has_include("cl_dll/text_message/text_message.h")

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

#endif
