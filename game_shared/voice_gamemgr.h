// The game server's half of voice: who may hear whom (the game rules' test or all-talk,
// less each player's mutes), told to the engine for every pair of clients, and each
// client's masks kept current with "VoiceMask" and "ReqState". Built into the client
// library with the rest of the voice code; a server-side game module drives it.
#pragma once

#include "engine/server_engine.h"
#include "game_shared/voice_common.h"

class CBasePlayer;

class IVoiceGameMgrHelper
{
public:
	virtual ~IVoiceGameMgrHelper() {}
	virtual bool CanPlayerHearPlayer(CBasePlayer *pListener, CBasePlayer *pTalker) = 0;
};

class CVoiceGameMgr
{
public:
	CVoiceGameMgr();
	virtual ~CVoiceGameMgr();

	bool Init(IVoiceGameMgrHelper *pHelper, int maxClients);
	void SetHelper(IVoiceGameMgrHelper *pHelper) { m_pHelper = pHelper; }
	void Update(double frametime);
	void ClientConnected(edict_t *pEdict);
	bool ClientCommand(CBasePlayer *pPlayer, const char *cmd);
	bool PlayerHasBlockedPlayer(CBasePlayer *pReceiver, CBasePlayer *pSender);

	int m_msgPlayerVoiceMask = 0;
	int m_msgRequestState = 0;
	IVoiceGameMgrHelper *m_pHelper = nullptr;
	int m_nMaxPlayers = 0;
	double m_UpdateInterval = 0.0;

private:
	void UpdateMasks();
	// The client index (edict index - 1) of an edict or player, -1 when there is none.
	int ClientIndexOf(const edict_t *pEdict) const;
	int ClientIndexOf(CBasePlayer *pPlayer) const;
	bool IsManaged(int index) const { return index >= 0 && index < m_nMaxPlayers; }
};

// The module's record of every client, all zero at load.
extern CPlayerBitVec g_PlayerModEnable;
extern CPlayerBitVec g_bWantModEnable;
extern CPlayerBitVec g_BanMasks[VOICE_MAX_PLAYERS];
extern CPlayerBitVec g_SentGameRulesMasks[VOICE_MAX_PLAYERS];
extern CPlayerBitVec g_SentBanMasks[VOICE_MAX_PLAYERS];
