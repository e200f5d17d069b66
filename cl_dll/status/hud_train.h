// The speed setting of a controllable train: one frame of the train sprite per setting.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cdll_int.h"

class CHudTrain : public CHudBase
{
public:
	~CHudTrain() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;

	int MsgFunc_Train(const char *pszName, int iSize, void *pbuf);

	HSPRITE m_hSprite = 0;  // loaded on first use after a video init
	int m_iPos = 0;         // 0 = not on a train
};
