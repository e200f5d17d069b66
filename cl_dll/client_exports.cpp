// "GameClientExports001": what the engine's game menu asks the client about the
// server, the level, the local player's team and the voice mute state of players.
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "game_shared/voice_status.h"
#include "common/interface.h"
#include "engine/game_client_exports.h"

// Each query reads the HUD or the voice status at call time; the only stored state is the
// level-name buffer.
class CClientExports : public IGameClientExports
{
public:
	const char *GetServerHostName() override { return gHUD.m_szServerName; }

	bool IsPlayerGameVoiceMuted(int playerIndex) override
	{
		// Without a voice status object, every player counts as unmuted, and the mute and unmute
		// calls below do nothing.
		CVoiceStatus *voice = GetClientVoice();
		return voice != nullptr && voice->IsPlayerBlocked(playerIndex);
	}

	void MutePlayerGameVoice(int playerIndex) override
	{
		if (CVoiceStatus *voice = GetClientVoice())
			voice->SetPlayerBlockedState(playerIndex, true);
	}

	void UnmutePlayerGameVoice(int playerIndex) override
	{
		if (CVoiceStatus *voice = GetClientVoice())
			voice->SetPlayerBlockedState(playerIndex, false);
	}

	const char *GetLevelName() override
	{
		// The name is written into the member buffer, so the returned pointer holds only until the
		// next call. When the engine lacks the call, null is passed to HUD_MapNameFromLevel.
		const char *level = gEngfuncs.pfnGetLevelName ? gEngfuncs.pfnGetLevelName() : nullptr;
		HUD_MapNameFromLevel(level, mapname, sizeof(mapname));
		return mapname;
	}

	int GetLocalPlayerTeam() override
	{
		// Numbers outside 0 to MAX_PLAYERS give team 0.
		const int player = gHUD.m_Scoreboard.m_iPlayerNum;
		if (player < 0 || player > MAX_PLAYERS)
			return 0;
		return g_PlayerExtraInfo[player].teamnumber;
	}

private:
	char mapname[64] = {};
};

static CClientExports g_ClientExports;

// Registers the one global object under the game-client-exports version name, so the interface
// factory hands out that instance.
EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CClientExports, IGameClientExports, GAMECLIENTEXPORTS_INTERFACE_VERSION, g_ClientExports);
