// Radio sentences and reload sounds sent by the server, the sender's blink on the radar,
// and bot voice activity.
#pragma once

#include "cl_dll/hud_base.h"

class CHudRadio : public CHudBase
{
public:
	int Init() override;

	int MsgFunc_SendAudio(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ReloadSound(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_BotVoice(const char *pszName, int iSize, void *pbuf);
};

// Plays a radio sentence by name at a pitch through the engine; a name beginning with
// "%!" loses the "%" first.
void Broadcast(const char *msg, int pitch);
