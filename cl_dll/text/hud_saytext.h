// The chat lines in the lower left part of the screen: each "SayText" picks a chat
// format, hides dead players' chat from the living, fills in its arguments, is echoed to
// the console, plays the talk sound, wraps into as many lines as it needs and scrolls
// away after a settable time. Colour bytes switch between the chat colour, the sender's
// team colour and green.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cvar.h"

#define MAX_LINES 5
#define MAX_CHARS_PER_LINE 1024
#define MAX_SAYTEXT_SEGMENT 256

class CHudSayText : public CHudBase
{
public:
	~CHudSayText() override {}
	int Init() override;
	void InitHUDData() override;
	int VidInit() override;
	int Draw(float flTime) override;

	int MsgFunc_SayText(const char *pszName, int iSize, void *pbuf);
	// One finished chat line (iBufSize is not used); clientIndex 1..64 is the sender.
	void SayTextPrint(const char *pszBuf, int iBufSize, int clientIndex = -1);
	void EnsureTextFitsInOneLineAndWrapIfHaveTo(int line);
	// Scrolls the top message and its continuation lines away; returns the lines scrolled.
	int ScrollTextUp();

	cvar_t *m_HUD_saytext = nullptr;
	cvar_t *m_HUD_saytext_time = nullptr;
	cvar_t *m_HUD_saytext_console = nullptr;
};

// Lines 0..4 are shown, top to bottom; line 5 is a spare that is always empty.
extern char g_szLineBuffer[MAX_LINES + 1][MAX_CHARS_PER_LINE];
extern float *g_pflNameColors[MAX_LINES + 1];

// Copies text without the colour bytes 1 to 4, at most 1023 bytes.
void StripSayTextControlCodes(const char *text, char *out, int size);
