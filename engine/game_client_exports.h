// "GameClientExports001": what the engine's game menu asks the client library about the
// server, the level, the local player's team and each player's voice mute state.
#pragma once

#include "engine/interface.h"

#define GAMECLIENTEXPORTS_INTERFACE_VERSION "GameClientExports001"

class IGameClientExports : public IBaseInterface
{
public:
	virtual const char *GetServerHostName() = 0;
	virtual bool IsPlayerGameVoiceMuted(int playerIndex) = 0;  // player from 1
	virtual void MutePlayerGameVoice(int playerIndex) = 0;
	virtual void UnmutePlayerGameVoice(int playerIndex) = 0;
	virtual const char *GetLevelName() = 0;
	virtual int GetLocalPlayerTeam() = 0;
};
