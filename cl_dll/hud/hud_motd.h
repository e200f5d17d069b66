// The message of the day: pieces of text collected from "MOTD" messages and shown, once
// the last has arrived, in a framed box in the middle of the screen, scrolling when it is
// taller than the screen. Attack closes it (the input code calls Reset), so does
// cl_hide_motd; web pages are never shown.
#pragma once

#include "brevix/utlstring.h"
#include "cl_dll/hud_base.h"
#include "engine/cvar.h"

class CHudMOTD : public CHudBase
{
public:
	// The collected text stops growing here, so that a server cannot grow it without bound.
	static constexpr int kMaxLength = 65535;

	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;

	int MsgFunc_MOTD(const char *pszName, int iSize, void *pbuf);

	float scroll = 0.0f;  // moved by the input code while the box shows
	bool m_bShow = false;
	cvar_t *cl_hide_motd = nullptr;  // non-zero: no box, and the mouse does not scroll it
	CUtlString m_szMOTD;
	int m_iLines = 0;
	int m_iMaxLength = 0;  // characters of the longest line
	bool ignoreThisMotd = false;

private:
	void Append(const char *piece);
};
