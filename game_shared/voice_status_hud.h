// What players see of voice: a label at the right edge for every remote player who
// talks (speaker icon, name and location on a team-coloured band), a talk icon in the
// lower right while we talk, and a speaker sprite above the heads of talking players.
#pragma once

#include "brevix/utlvector.h"
#include "cl_dll/hud_base.h"
#include "engine/cl_entity.h"
#include "engine/client_records.h"
#include "game_shared/voice_common.h"

class IVoiceStatus;
class IVoiceStatusHelper;

// What the voice status drives of the voice HUD.
class IVoiceHud
{
public:
	virtual int Init(IVoiceStatusHelper *pHelper, IVoiceStatus *pStatus) = 0;
	virtual int VidInit() = 0;
	virtual void CreateEntities() = 0;
	virtual void UpdateLocation(int entindex, const char *location) = 0;
	virtual void UpdateSpeakerStatus(int entindex, bool bTalking) = 0;
	virtual void RepositionLabels() = 0;
};

struct VoiceLabelColor
{
	int r, g, b, a;
};

class CVoiceLabel
{
public:
	CVoiceLabel() = default;
	~CVoiceLabel();
	CVoiceLabel(const CVoiceLabel &) = delete;
	CVoiceLabel &operator=(const CVoiceLabel &) = delete;

	void SetPlayerName(const char *name);
	void SetLocation(const char *location);
	void RebuildLabelText();
	void Draw();

	void SetFgColor(VoiceLabelColor color) { m_fgColor = color; }
	void SetBgColor(VoiceLabelColor color) { m_bgColor = color; }
	void SetBounds(int x_, int y_, int wide_, int tall_)
	{
		x = x_;
		y = y_;
		wide = wide_;
		tall = tall_;
	}

	int m_clientindex = -1;  // speaker's player number - 1; -1 = free for reuse
	char *m_locationString = nullptr;
	char *m_playerName = nullptr;
	VoiceLabelColor m_fgColor = {255, 255, 255, 255};
	VoiceLabelColor m_bgColor = {0, 0, 0, 0};
	bool m_visible = false;
	int x = 0, y = 0, wide = 0, tall = 0;
	char m_buf[512] = "";
	int iconwidth = 0;

private:
	void ClearLocation();
};

class CVoiceStatusHud : public IVoiceHud, public CHudBase
{
public:
	CVoiceStatusHud() = default;
	~CVoiceStatusHud() override;

	int Init(IVoiceStatusHelper *pHelper, IVoiceStatus *pStatus) override;
	int VidInit() override;
	void CreateEntities() override;
	void UpdateLocation(int entindex, const char *location) override;
	void UpdateSpeakerStatus(int entindex, bool bTalking) override;
	void RepositionLabels() override;
	void Shutdown() override;
	int Draw(float flTime) override;

	CVoiceLabel *FindVoiceLabel(int clientindex);
	CVoiceLabel *GetFreeVoiceLabel();

	cl_entity_t m_VoiceHeadModels[VOICE_MAX_PLAYERS] = {};
	HSPRITE m_VoiceHeadModel = 0;
	float m_VoiceHeadModelHeight = 45.0f;
	IVoiceStatusHelper *m_pHelper = nullptr;
	IVoiceStatus *m_pStatus = nullptr;
	CUtlVector<CVoiceLabel *> m_Labels;
	int m_pLocalPlayerTalkIcon = 0;
	bool m_LocalPlayerTalkIconVisible = false;
	int m_LocalPlayerTalkIconXPos = 0;
	int m_LocalPlayerTalkIconYPos = 0;
	int m_LocalPlayerTalkIconXSize = 0;
	int m_LocalPlayerTalkIconYSize = 0;
};

extern int g_VoiceLabelIcon;  // texture of the icon inside every label
extern CVoiceStatusHud g_VoiceStatusHud;
CVoiceStatusHud *GetClientVoiceHud();
