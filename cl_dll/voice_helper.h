// The game's answers to the voice code: team colours for the labels, where the talk
// icon sits, whether labels may show (not over the scoreboard) and player locations.
#pragma once

#include "game_shared/voice_status.h"

class CBMarkVoiceStatusHelper : public IVoiceStatusHelper
{
public:
	void GetPlayerTextColor(int entindex, int color[3]) override;
	int GetAckIconHeight() override;
	bool CanShowSpeakerLabels() override;
	const char *GetPlayerLocation(int entindex) override;
	virtual void UpdateCursorState() {}
};

extern CBMarkVoiceStatusHelper g_VoiceStatusHelper;
