// The client half of in-game voice: who talks, whom the server lets us hear, whom we
// muted (the mute list, kept in "voice_ban.dt") and whether the server acknowledged our
// voice. It keeps the server told with "VModEnable" and "vban" and feeds the voice HUD.
#pragma once

#include "game_shared/voice_banmgr.h"
#include "game_shared/voice_common.h"

// What the game supplies to the voice code: colours, the talk icon's height above the
// bottom, whether labels may show, a player's location.
class IVoiceStatusHelper
{
public:
	virtual ~IVoiceStatusHelper() {}
	virtual void GetPlayerTextColor(int entindex, int color[3]) = 0;
	virtual int GetAckIconHeight() = 0;
	virtual bool CanShowSpeakerLabels() = 0;
	virtual const char *GetPlayerLocation(int entindex) { return ""; }
};

// What the voice HUD reads of the voice status.
class IVoiceStatus
{
public:
	virtual ~IVoiceStatus() {}
	virtual int GetSpeakerStatus(int iPlayer) = 0;  // iPlayer counts from 0
	virtual bool IsTalking() = 0;
	virtual bool ServerAcked() = 0;
};

// GetSpeakerStatus answers.
enum
{
	VOICE_SPEAKER_TALKING = 1,
	VOICE_SPEAKER_BANNED = 2,
	VOICE_SPEAKER_UNKNOWN = 3,  // no unique ID known, or never talked
	VOICE_SPEAKER_SILENT = 4
};

class CVoiceStatus : public IVoiceStatusHelper, public IVoiceStatus
{
public:
	CVoiceStatus();
	~CVoiceStatus() override;
	CVoiceStatus(const CVoiceStatus &) = delete;
	CVoiceStatus &operator=(const CVoiceStatus &) = delete;

	// IVoiceStatusHelper: forwarded to the game's helper.
	void GetPlayerTextColor(int entindex, int color[3]) override;
	int GetAckIconHeight() override;
	bool CanShowSpeakerLabels() override;

	// IVoiceStatus.
	int GetSpeakerStatus(int iPlayer) override;
	bool IsTalking() override { return m_bTalking; }
	bool ServerAcked() override { return m_bServerAcked; }

	int Init(IVoiceStatusHelper *pHelper);
	void Frame(double frametime);
	void UpdateSpeakerStatus(int entindex, bool bTalking);
	void UpdateServerState(bool bForce);

	bool IsPlayerBlocked(int iPlayerIndex);
	void SetPlayerBlockedState(int iPlayerIndex, bool blocked);
	bool IsPlayerAudible(int iPlayerIndex);

	void StartSquelchMode() { m_bInSquelchMode = true; }
	void StopSquelchMode() { m_bInSquelchMode = false; }
	bool IsInSquelchMode() { return m_bInSquelchMode; }

	int HandleVoiceMaskMsg(int iSize, void *pbuf);
	int HandleReqStateMsg(int iSize, void *pbuf);
	void ShowBannedPlayers();

	// Writes the mute list back, when it was loaded; done once, at unload.
	void SaveBanList();

	float m_LastUpdateServerState = 0.0f;
	int m_bServerModEnable = -1;
	CPlayerBitVec m_VoicePlayers;
	CPlayerBitVec m_AudiblePlayers;
	CPlayerBitVec m_VoiceEnabledPlayers;
	CPlayerBitVec m_ServerBannedPlayers;
	IVoiceStatusHelper *m_pHelper = nullptr;
	bool m_bInSquelchMode = false;
	bool m_bTalking = false;
	bool m_bServerAcked = false;
	CVoiceBanMgr m_BanMgr;
	bool m_bBanMgrInitialized = false;
	char *m_pchGameDir = nullptr;
};

extern CVoiceStatus g_VoiceStatus;
extern CVoiceStatus *g_pInternalVoiceStatus;  // set by Init, cleared at unload
CVoiceStatus *GetClientVoice();
