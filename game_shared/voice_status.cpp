/*
 * Tracks voice on the client: which players talk, which players the server lets us hear, and whom
 * we muted, and keeps the server told. Init registers the cvars and the voice_showbanned command,
 * loads the mute list, and hooks the VoiceMask and ReqState messages, which reach the single
 * instance through g_pInternalVoiceStatus. Frame resends state once a second. UpdateServerState
 * sends VModEnable when the cvar differs from what the server last reported, and vban when our
 * mute bits differ from the server's banned bits. UpdateSpeakerStatus feeds both the bit sets and
 * the voice HUD.
 */
#include "game_shared/voice_status.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/parsemsg.h"
#include "engine/cvar.h"
#include "game_shared/voice_status_hud.h"

CVoiceStatus g_VoiceStatus;
// The message hooks and the console command reach the instance through this; it is null before
// Init and after the destructor, and then they do nothing.
CVoiceStatus *g_pInternalVoiceStatus = nullptr;

CVoiceStatus *GetClientVoice() { return &g_VoiceStatus; }

namespace {

cvar_t *g_pVoiceModEnable = nullptr;
cvar_t *g_pVoiceClientDebug = nullptr;

// Console tracing is on only while voice_clientdebug is nonzero; before Init the cvar is null and
// nothing prints.
bool Debugging() { return g_pVoiceClientDebug != nullptr && g_pVoiceClientDebug->value != 0.0f; }

void DebugLine(const char *text)
{
	if (Debugging())
		gEngfuncs.Con_Printf("%s", text);
}

// A level counts as loaded only when the engine gives a non-empty level name; voice state is
// neither sent nor shown before then.
bool LevelLoaded()
{
	const char *level = gEngfuncs.pfnGetLevelName != nullptr ? gEngfuncs.pfnGetLevelName() : nullptr;
	return level != nullptr && level[0] != '\0';
}

// The engine's unique ID of player iPlayer (from 1); false when it knows none.
bool PlayerUniqueID(int iPlayer, char id[CVoiceBanMgr::PLAYERID_SIZE])
{
	return gEngfuncs.GetPlayerUniqueID != nullptr && gEngfuncs.GetPlayerUniqueID(iPlayer, id) != 0;
}

int MsgFunc_VoiceMask(const char *pszName, int iSize, void *pbuf)
{
	return g_pInternalVoiceStatus != nullptr ? g_pInternalVoiceStatus->HandleVoiceMaskMsg(iSize, pbuf) : 1;
}

int MsgFunc_ReqState(const char *pszName, int iSize, void *pbuf)
{
	return g_pInternalVoiceStatus != nullptr ? g_pInternalVoiceStatus->HandleReqStateMsg(iSize, pbuf) : 1;
}

void ForEachBannedPlayerPrint(const char *id)
{
	// Numbering runs across calls; a null id resets it, which ShowBannedPlayers does before each
	// listing so bans print from 0.
	static int counter = 0;
	if (id == nullptr)
	{
		counter = 0;
		return;
	}
	// Each byte passes as its signed value, so bytes of 0x80 and up print as eight digits.
	const signed char *b = reinterpret_cast<const signed char *>(id);
	gEngfuncs.Con_Printf("Ban %d: %2x%2x%2x%2x%2x%2x%2x%2x%2x%2x%2x%2x%2x%2x%2x%2x\n", counter++, b[0], b[1], b[2], b[3],
		b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

void ShowBannedCallback()
{
	if (g_pInternalVoiceStatus != nullptr)
		g_pInternalVoiceStatus->ShowBannedPlayers();
}

}  // namespace

CVoiceStatus::CVoiceStatus() = default;

// Clears the hook target first so late messages and commands do nothing, then saves the mute list
// while m_pchGameDir, which the save needs, still exists.
CVoiceStatus::~CVoiceStatus()
{
	g_pInternalVoiceStatus = nullptr;
	SaveBanList();
	free(m_pchGameDir);
	m_pchGameDir = nullptr;
	m_BanMgr.Term();
}

void CVoiceStatus::SaveBanList()
{
	// Skipped when Init found no game directory, so a list that was never loaded is never saved.
	if (m_pchGameDir != nullptr && m_bBanMgrInitialized)
		m_BanMgr.SaveState(m_pchGameDir);
}

void CVoiceStatus::GetPlayerTextColor(int entindex, int color[3])
{
	if (m_pHelper != nullptr)
		m_pHelper->GetPlayerTextColor(entindex, color);
}

int CVoiceStatus::GetAckIconHeight() { return m_pHelper != nullptr ? m_pHelper->GetAckIconHeight() : 0; }

bool CVoiceStatus::CanShowSpeakerLabels() { return m_pHelper == nullptr || m_pHelper->CanShowSpeakerLabels(); }

int CVoiceStatus::Init(IVoiceStatusHelper *pHelper)
{
	g_pVoiceModEnable = gEngfuncs.pfnRegisterVariable("voice_modenable", "1", FCVAR_ARCHIVE);
	g_pVoiceClientDebug = gEngfuncs.pfnRegisterVariable("voice_clientdebug", "0", 0);
	gEngfuncs.pfnAddCommand("voice_showbanned", ShowBannedCallback);

	const char *gameDir = gEngfuncs.pfnGetGameDirectory != nullptr ? gEngfuncs.pfnGetGameDirectory() : nullptr;
	// Freed first so that a second Init does not leak the earlier copy.
	free(m_pchGameDir);
	m_pchGameDir = gameDir != nullptr ? strdup(gameDir) : nullptr;
	// Without a game directory the mute list is neither loaded nor saved, but lookups still go to
	// the ban manager.
	if (m_pchGameDir != nullptr)
	{
		m_BanMgr.Init(m_pchGameDir);
		m_bBanMgrInitialized = true;
	}

	m_bInSquelchMode = false;
	g_pInternalVoiceStatus = this;
	m_pHelper = pHelper;

	gEngfuncs.pfnHookUserMsg("VoiceMask", MsgFunc_VoiceMask);
	gEngfuncs.pfnHookUserMsg("ReqState", MsgFunc_ReqState);

	GetClientVoiceHud()->Init(pHelper, this);
	return 1;
}

void CVoiceStatus::Frame(double frametime)
{
	// Unforced resend at most once a second; with no level loaded UpdateServerState returns before
	// stamping the time, so it is retried every frame.
	if (gEngfuncs.GetClientTime() - m_LastUpdateServerState > 1.0f)
		UpdateServerState(false);
}

void CVoiceStatus::UpdateSpeakerStatus(int entindex, bool bTalking)
{
	if (!LevelLoaded())
		return;

	if (Debugging())
		gEngfuncs.Con_Printf("CVoiceStatus::UpdateSpeakerStatus: ent %d talking = %d\n", entindex, bTalking ? 1 : 0);

	IVoiceHud *hud = GetClientVoiceHud();
	// -1 is the local player, -2 the server's acknowledgement of our voice, 1 to VOICE_MAX_PLAYERS
	// a remote player; 0 returns without touching the HUD, and any other value only repositions
	// the labels.
	if (entindex == -1)
	{
		m_bTalking = bTalking;
		if (bTalking)
			gEngfuncs.pfnClientCmd("voice_modenable 1");
		cl_entity_t *local = gEngfuncs.GetLocalPlayer();
		if (local == nullptr)
			return;
		// The HUD takes -2, not -1, as the local player's talk icon.
		hud->UpdateSpeakerStatus(-2, bTalking);
		// A local player numbered above 32 has no bit to change.
		const int bit = VoicePlayerBit(local->index);
		m_VoicePlayers.SetBit(bit, bTalking);
		m_VoiceEnabledPlayers.SetBit(bit, true);
	}
	else if (entindex == -2)
	{
		m_bServerAcked = bTalking;
	}
	else if (entindex >= 1 && entindex <= VOICE_MAX_PLAYERS)
	{
		hud->UpdateSpeakerStatus(entindex, bTalking);
		const int bit = entindex - 1;
		// Once a player has talked the enabled bit stays set; stopping clears only the talking
		// bit, so GetSpeakerStatus then reports silent, not unknown.
		if (bTalking)
		{
			m_VoicePlayers.SetBit(bit, true);
			m_VoiceEnabledPlayers.SetBit(bit, true);
		}
		else
		{
			m_VoicePlayers.SetBit(bit, false);
		}
	}
	else if (entindex == 0)
	{
		return;
	}
	hud->RepositionLabels();
}

void CVoiceStatus::UpdateServerState(bool bForce)
{
	if (!LevelLoaded())
	{
		DebugLine("CVoiceStatus::UpdateServerState: pLevelName[0]==0\n");
		return;
	}

	const int enable = g_pVoiceModEnable != nullptr && g_pVoiceModEnable->value != 0.0f ? 1 : 0;
	// m_bServerModEnable starts at -1, so the first call always sends; afterwards it holds what
	// the server reported in VoiceMask, and a resend happens only when the cvar disagrees.
	if (bForce || m_bServerModEnable != enable)
	{
		m_bServerModEnable = enable;
		char cmd[256];
		snprintf(cmd, sizeof(cmd), "VModEnable %d", enable);
		gEngfuncs.pfnServerCmd(cmd);
		if (Debugging())
			gEngfuncs.Con_Printf("CVoiceStatus::UpdateServerState: Sending '%s'\n", cmd);
	}

	// Bit i-1 stands for player i: players 1 and 3 muted give banMask 5 and "vban 5". compareMask
	// rebuilds the server's banned bits for the same players, so a player with no unique ID counts
	// in neither mask.
	uint32_t banMask = 0, compareMask = 0;
	for (int i = 1; i <= VOICE_MAX_PLAYERS; ++i)
	{
		char id[CVoiceBanMgr::PLAYERID_SIZE];
		if (!PlayerUniqueID(i, id))
			continue;
		const uint32_t bit = 1u << (i - 1);
		if (m_BanMgr.GetPlayerBan(id))
			banMask |= bit;
		if (m_ServerBannedPlayers[i - 1])
			compareMask |= bit;
	}

	char cmd[256];
	snprintf(cmd, sizeof(cmd), "vban %x", banMask);
	if (bForce || banMask != compareMask)
	{
		if (Debugging())
			gEngfuncs.Con_Printf("CVoiceStatus::UpdateServerState: Sending '%s'\n", cmd);
		gEngfuncs.pfnServerCmdUnreliable(cmd);
	}
	else
	{
		DebugLine("CVoiceStatus::UpdateServerState: no change\n");
	}

	m_LastUpdateServerState = gEngfuncs.GetClientTime();
}

int CVoiceStatus::GetSpeakerStatus(int iPlayer)
{
	char id[CVoiceBanMgr::PLAYERID_SIZE];
	// Unknown covers a bad index, no unique ID, and a player never heard talking; a mute outranks
	// talking.
	if (iPlayer < 0 || iPlayer >= VOICE_MAX_PLAYERS || !PlayerUniqueID(iPlayer + 1, id) || !m_VoiceEnabledPlayers[iPlayer])
		return VOICE_SPEAKER_UNKNOWN;
	if (m_BanMgr.GetPlayerBan(id))
		return VOICE_SPEAKER_BANNED;
	return m_VoicePlayers[iPlayer] ? VOICE_SPEAKER_TALKING : VOICE_SPEAKER_SILENT;
}

bool CVoiceStatus::IsPlayerBlocked(int iPlayerIndex)
{
	char id[CVoiceBanMgr::PLAYERID_SIZE];
	return PlayerUniqueID(iPlayerIndex, id) && m_BanMgr.GetPlayerBan(id);
}

void CVoiceStatus::SetPlayerBlockedState(int iPlayerIndex, bool blocked)
{
	DebugLine("CVoiceStatus::SetPlayerBlockedState part 1\n");
	char id[CVoiceBanMgr::PLAYERID_SIZE];
	if (!PlayerUniqueID(iPlayerIndex, id))
		return;
	DebugLine("CVoiceStatus::SetPlayerBlockedState part 2\n");
	if (Debugging())
		gEngfuncs.Con_Printf("CVoiceStatus::SetPlayerBlockedState: setting player %d ban to %d\n", iPlayerIndex,
			m_BanMgr.GetPlayerBan(id) ? 0 : 1);
	m_BanMgr.SetPlayerBan(id, blocked);
	// Sends vban only if the new mute set differs from what the server last reported.
	UpdateServerState(false);
}

bool CVoiceStatus::IsPlayerAudible(int iPlayerIndex)
{
	const int bit = VoicePlayerBit(iPlayerIndex);
	return bit >= 0 && m_AudiblePlayers[bit];
}

int CVoiceStatus::HandleVoiceMaskMsg(int iSize, void *pbuf)
{
	// Reads in the order the server wrote: audible bits, banned bits, then a byte of its
	// mod-enable state. Only the first 32 players' bits are replaced.
	BufferReader reader("VoiceMask", pbuf, iSize);
	const uint32_t audible = static_cast<uint32_t>(reader.ReadLong());
	const uint32_t banned = static_cast<uint32_t>(reader.ReadLong());
	m_AudiblePlayers.SetDWord(0, audible);
	m_ServerBannedPlayers.SetDWord(0, banned);
	if (Debugging())
	{
		gEngfuncs.Con_Printf("CVoiceStatus::HandleVoiceMaskMsg\n");
		gEngfuncs.Con_Printf("    - m_AudiblePlayers[%d] = %lu\n", 0, static_cast<unsigned long>(audible));
		gEngfuncs.Con_Printf("    - m_ServerBannedPlayers[%d] = %lu\n", 0, static_cast<unsigned long>(banned));
	}
	m_bServerModEnable = reader.ReadByte();
	return 1;
}

int CVoiceStatus::HandleReqStateMsg(int iSize, void *pbuf)
{
	DebugLine("CVoiceStatus::HandleReqStateMsg\n");
	// The server asked for our state, so everything is sent whatever it last reported.
	UpdateServerState(true);
	return 1;
}

void CVoiceStatus::ShowBannedPlayers()
{
	gEngfuncs.Con_Printf("------- BANNED PLAYERS -------\n");
	ForEachBannedPlayerPrint(nullptr);
	m_BanMgr.ForEachBannedPlayer(ForEachBannedPlayerPrint);
	gEngfuncs.Con_Printf("------------------------------\n");
}
