// Radio sentences and reload sounds sent by the server, the sender's blink on the radar,
// bot voice activity, and the talking icon above a player.
#pragma once

#include "cl_dll/hud_base.h"

class CHudRadio : public CHudBase
{
public:
	int Init() override;

	int MsgFunc_SendAudio(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ReloadSound(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_BotVoice(const char *pszName, int iSize, void *pbuf);

	// Attaches a talking icon to player entindex (1 to 63), or lets it go.
	void Voice(int entindex, bool talking);
};

// Plays a radio sentence by name at a pitch through the engine; a name beginning with
// "%!" loses the "%" first.
void Broadcast(const char *msg, int pitch);
