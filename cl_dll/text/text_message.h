// The HUD element behind the server's "TextMsg" message, and the resolution of "#" keys
// inside running text that other elements share.
#pragma once

#include "cl_dll/hud_base.h"

// Where a "TextMsg" goes: its first byte.
enum
{
	HUD_PRINTNOTIFY = 1,
	HUD_PRINTCONSOLE = 2,
	HUD_PRINTTALK = 3,
	HUD_PRINTCENTER = 4,
	HUD_PRINTRADIO = 5
};

class CHudTextMessage : public CHudBase
{
public:
	// Hooks "TextMsg"; the element never draws or thinks.
	int Init() override;

	// A "#name" text: the engine's title message of that name (a title that is itself a
	// key is localised), else the text unchanged. A title with a negative effect sets
	// *msg_dest to minus that effect. Null gives an empty text.
	static const char *LookupString(const char *msg, int *msg_dest = nullptr);
	// Copies msg into buffer (size bytes, always terminated) with its first "#key"
	// replaced: by a plain title text, copying goes on after the key; by a localised
	// text, the rest of msg is dropped.
	static void LocaliseTextString(const char *msg, char *buffer, int size);
	// LocaliseTextString into one shared 1024-byte buffer, overwritten by each call.
	static char *BufferedLocaliseTextString(const char *msg);

	int MsgFunc_TextMsg(const char *pszName, int iSize, void *pbuf);
};
