// Stand-in for the voice status and mute list until they are built.
#pragma once

class IVoiceStatusHelper
{
public:
	virtual ~IVoiceStatusHelper() {}
};

class CBMarkVoiceStatusHelper : public IVoiceStatusHelper
{
};

extern CBMarkVoiceStatusHelper g_VoiceStatusHelper;

class CVoiceStatus
{
public:
	int Init(IVoiceStatusHelper *pHelper) { return 1; }
	void Frame(double frametime) {}
	void UpdateSpeakerStatus(int entindex, bool bTalking) {}
	bool IsPlayerBlocked(int iPlayerIndex) { return false; }
	void SetPlayerBlockedState(int iPlayerIndex, bool blocked) {}
	bool IsInSquelchMode() { return m_bInSquelchMode; }

	bool m_bInSquelchMode = false;  // the mute-selection mode
};

CVoiceStatus *GetClientVoice();

// The speaker icons over talking players; none yet.
class CVoiceStatusHud
{
public:
	void CreateEntities() {}
};

CVoiceStatusHud *GetClientVoiceHud();
