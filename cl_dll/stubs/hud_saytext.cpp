/*
 * Joins the HUD list, and SayTextPrint keeps only the last line and its sender.
 */
#include "cl_dll/hud.h"

int CHudSayText::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}

#include "public/crtlib.h"

void CHudSayText::SayTextPrint(const char *pszBuf, int iBufSize, int clientIndex)
{
	// A null line is stored as empty.
	Q_strncpy(m_szLastLine, pszBuf != nullptr ? pszBuf : "", sizeof(m_szLastLine));
	m_iLastClient = clientIndex;
}
