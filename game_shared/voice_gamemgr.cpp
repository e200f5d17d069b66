/*
 * Runs the server half of voice: per client it tracks whether the voice mod is enabled, whom the
 * client has banned and the masks last sent to it, all in the global bit vectors indexed by client
 * number minus 1. ClientCommand records a client's "vban" and "VModEnable" answers,
 * ClientConnected resets what was sent to a new client, and Update calls UpdateMasks every 0.3 s
 * of summed frame time. UpdateMasks works out whom each present client can hear, sends the masks
 * when they changed, and tells the engine which talkers each listener receives.
 */
#include "game_shared/voice_gamemgr.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "dlls/cbase.h"
#include "dlls/player.h"
#include "dlls/server_engine.h"

// Set or cleared by the client's VModEnable answer; without it the client's audible mask stays
// empty.
CPlayerBitVec g_PlayerModEnable;
// Clients still owed a ReqState message: set on connect, cleared by VModEnable, and sent at every
// update until then.
CPlayerBitVec g_bWantModEnable;
// Row r is receiver r's ban mask as its last vban gave it; bit s set means r does not hear player
// s + 1.
CPlayerBitVec g_BanMasks[VOICE_MAX_PLAYERS];
// This and the next array hold what UpdateMasks last sent each client, so VoiceMask goes out only
// when a mask changes.
CPlayerBitVec g_SentGameRulesMasks[VOICE_MAX_PLAYERS];
CPlayerBitVec g_SentBanMasks[VOICE_MAX_PLAYERS];

namespace {

constexpr double kUpdateInterval = 0.3;
constexpr int kMsgOne = 1;  // one receiver
constexpr int kFlagServer = 4;

char g_debugName[] = "voice_serverdebug", g_allTalkName[] = "sv_alltalk", g_zero[] = "0";
cvar_t g_voiceServerDebugRecord = {g_debugName, g_zero, 0, 0.0f, nullptr};
cvar_t g_allTalkRecord = {g_allTalkName, g_zero, kFlagServer, 0.0f, nullptr};
cvar_t *g_pVoiceServerDebug = &g_voiceServerDebugRecord;
cvar_t *g_pAllTalk = &g_allTalkRecord;

// Registers a variable the engine does not have yet and answers the record to read: the
// engine's, or the static one when the engine keeps none.
cvar_t *RegisterVariable(cvar_t *record)
{
	cvar_t *found = g_engfuncs.pfnCVarGetPointer != nullptr ? g_engfuncs.pfnCVarGetPointer(record->name) : nullptr;
	if (found != nullptr)
		return found;
	if (g_engfuncs.pfnCVarRegister != nullptr)
		g_engfuncs.pfnCVarRegister(record);
	found = g_engfuncs.pfnCVarGetPointer != nullptr ? g_engfuncs.pfnCVarGetPointer(record->name) : nullptr;
	return found != nullptr ? found : record;
}

// A debug line, formatted here and handed to the engine as plain text: a client's command
// text reaches it only as an argument.
void VoiceServerDebug(const char *format, ...) QORV_PRINTF_LIKE(1, 2);
void VoiceServerDebug(const char *format, ...)
{
	if (g_pVoiceServerDebug->value == 0.0f || g_engfuncs.pfnAlertMessage == nullptr)
		return;
	char text[4096];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	g_engfuncs.pfnAlertMessage(at_console, "%s", text);
}

const char *Argv(int index)
{
	const char *arg = g_engfuncs.pfnCmd_Argv != nullptr ? g_engfuncs.pfnCmd_Argv(index) : nullptr;
	// A missing engine call or argument reads as an empty string, which HexArgument turns into 0.
	return arg != nullptr ? arg : "";
}

int Argc() { return g_engfuncs.pfnCmd_Argc != nullptr ? g_engfuncs.pfnCmd_Argc() : 0; }

// A hexadecimal argument, 0 when it does not start with one; at most 8 digits are read.
unsigned int HexArgument(const char *text)
{
	unsigned int value = 0;
	// For example "ff" gives 255 and "123456789" gives 0x12345678, the ninth digit being left
	// unread.
	if (sscanf(text, "%8x", &value) != 1)
		return 0;
	return value;
}

edict_t *ClientEdict(int clientNumber)
{
	return g_engfuncs.pfnPEntityOfEntIndex != nullptr ? g_engfuncs.pfnPEntityOfEntIndex(clientNumber) : nullptr;
}

void SendLongs(int type, edict_t *receiver, const int *values, int count)
{
	if (g_engfuncs.pfnMessageBegin == nullptr || g_engfuncs.pfnMessageEnd == nullptr)
		return;
	// The message goes to receiver alone; with no WriteLong slot it is still sent, but empty.
	g_engfuncs.pfnMessageBegin(kMsgOne, type, nullptr, receiver);
	for (int i = 0; i < count && g_engfuncs.pfnWriteLong != nullptr; ++i)
		g_engfuncs.pfnWriteLong(values[i]);
	g_engfuncs.pfnMessageEnd();
}

CBasePlayer *ManagedPlayer(int clientNumber)
{
	CBasePlayer *player = UTIL_PlayerByIndex(clientNumber);
	return player != nullptr && player->IsPlayer() ? player : nullptr;
}

}  // namespace

CVoiceGameMgr::CVoiceGameMgr() = default;

CVoiceGameMgr::~CVoiceGameMgr() = default;

bool CVoiceGameMgr::Init(IVoiceGameMgrHelper *pHelper, int maxClients)
{
	m_pHelper = pHelper;
	// maxClients is clamped to 0..32, since the masks hold one bit per player and player n uses
	// bit n - 1.
	m_nMaxPlayers = maxClients < VOICE_MAX_PLAYERS ? maxClients : VOICE_MAX_PLAYERS;
	if (m_nMaxPlayers < 0)
		m_nMaxPlayers = 0;
	if (g_engfuncs.pfnPrecacheModel != nullptr)
		g_engfuncs.pfnPrecacheModel("sprites/voiceicon.spr");
	if (g_engfuncs.pfnRegUserMsg != nullptr)
	{
		m_msgPlayerVoiceMask = g_engfuncs.pfnRegUserMsg("VoiceMask", 8);
		m_msgRequestState = g_engfuncs.pfnRegUserMsg("ReqState", 0);
	}
	g_pVoiceServerDebug = RegisterVariable(&g_voiceServerDebugRecord);
	g_pAllTalk = RegisterVariable(&g_allTalkRecord);
	return true;
}

int CVoiceGameMgr::ClientIndexOf(const edict_t *pEdict) const
{
	if (pEdict == nullptr || g_engfuncs.pfnIndexOfEdict == nullptr)
		return -1;
	// Edict n is client n, so this gives the 0-based bit index: client 1 maps to 0.
	return g_engfuncs.pfnIndexOfEdict(pEdict) - 1;
}

int CVoiceGameMgr::ClientIndexOf(CBasePlayer *pPlayer) const
{
	return pPlayer != nullptr ? ClientIndexOf(pPlayer->edict()) : -1;
}

void CVoiceGameMgr::Update(double frametime)
{
	// Frame times add up until they reach 0.3 s; UpdateMasks then resets the sum to 0, dropping
	// the remainder, so frames of 0.125 s update on every third frame.
	m_UpdateInterval += frametime;
	if (m_UpdateInterval >= kUpdateInterval)
		UpdateMasks();
}

void CVoiceGameMgr::ClientConnected(edict_t *pEdict)
{
	const int index = ClientIndexOf(pEdict);
	if (!IsManaged(index))
		return;
	// Clearing the sent masks makes the next update resend both masks whenever either is nonzero.
	g_bWantModEnable.SetBit(index, true);
	g_SentGameRulesMasks[index].ClearAll();
	g_SentBanMasks[index].ClearAll();
}

bool CVoiceGameMgr::PlayerHasBlockedPlayer(CBasePlayer *pReceiver, CBasePlayer *pSender)
{
	const int receiver = ClientIndexOf(pReceiver), sender = ClientIndexOf(pSender);
	if (!IsManaged(receiver) || !IsManaged(sender))
		return false;
	return g_BanMasks[receiver][sender];
}

bool CVoiceGameMgr::ClientCommand(CBasePlayer *pPlayer, const char *cmd)
{
	if (cmd == nullptr)
		return false;
	const int index = ClientIndexOf(pPlayer);
	if (!IsManaged(index))
	{
		VoiceServerDebug("CVoiceGameMgr::ClientCommand: cmd %s from invalid client (%d)\n", cmd, index);
		// A command from an unmanaged client is swallowed and reported as handled.
		return true;
	}

	const bool vban = strcasecmp(cmd, "vban") == 0;
	if (vban && Argc() >= 2)
	{
		// Only the first argument is used: "vban 5" sets bits 0 and 2, muting players 1 and 3, and
		// later arguments are only logged. A bare vban falls through and returns false.
		for (int i = 1; i < Argc(); ++i)
		{
			const unsigned int mask = HexArgument(Argv(i));
			if (i == 1)
			{
				VoiceServerDebug("CVoiceGameMgr::ClientCommand: vban (0x%x) from %d\n", mask, index);
				g_BanMasks[index].SetDWord(0, mask);
			}
			else
			{
				VoiceServerDebug("CVoiceGameMgr::ClientCommand: invalid index (%d)\n", i);
			}
		}
		return true;
	}
	if (strcasecmp(cmd, "VModEnable") == 0 && Argc() >= 2)
	{
		const bool enable = atoi(Argv(1)) != 0;
		VoiceServerDebug("CVoiceGameMgr::ClientCommand: VModEnable (%d)\n", enable ? 1 : 0);
		g_PlayerModEnable.SetBit(index, enable);
		g_bWantModEnable.SetBit(index, false);
		return true;
	}
	return false;
}

void CVoiceGameMgr::UpdateMasks()
{
	m_UpdateInterval = 0.0;
	const bool allTalk = g_pAllTalk->value != 0.0f;

	// Who is there is looked up once per update, not once per pair.
	CBasePlayer *players[VOICE_MAX_PLAYERS + 1] = {};
	for (int i = 1; i <= m_nMaxPlayers; ++i)
		players[i] = ManagedPlayer(i);

	for (int i = 1; i <= m_nMaxPlayers; ++i)
	{
		CBasePlayer *listener = players[i];
		if (listener == nullptr)
			continue;
		const int index = i - 1;
		edict_t *receiver = ClientEdict(i);

		if (g_bWantModEnable[index])
			SendLongs(m_msgRequestState, receiver, nullptr, 0);

		CPlayerBitVec audible;
		if (g_PlayerModEnable[index])
		{
			for (int j = 1; j <= m_nMaxPlayers; ++j)
			{
				CBasePlayer *talker = players[j];
				if (talker == nullptr)
					continue;
				// The listener itself is included when allTalk is on or the helper allows it; with
				// no helper only allTalk makes anyone audible.
				if (allTalk || (m_pHelper != nullptr && m_pHelper->CanPlayerHearPlayer(listener, talker)))
					audible.SetBit(j - 1, true);
			}
		}

		if (audible != g_SentGameRulesMasks[index] || g_BanMasks[index] != g_SentBanMasks[index])
		{
			g_SentGameRulesMasks[index] = audible;
			g_SentBanMasks[index] = g_BanMasks[index];
			// The message carries the audible mask first, then the ban mask.
			const int masks[2] = {static_cast<int>(audible.GetDWord(0)), static_cast<int>(g_BanMasks[index].GetDWord(0))};
			SendLongs(m_msgPlayerVoiceMask, receiver, masks, 2);
		}

		if (g_engfuncs.pfnVoice_SetClientListening == nullptr)
			continue;
		for (int j = 1; j <= m_nMaxPlayers; ++j)
		{
			// Every slot up to m_nMaxPlayers is set, absent ones included; for example audible
			// 0b110 with ban 0b010 lets the listener hear player 3 only.
			const bool listen = audible[j - 1] && !g_BanMasks[index][j - 1];
			g_engfuncs.pfnVoice_SetClientListening(i, j, listen ? 1 : 0);
		}
	}
}
