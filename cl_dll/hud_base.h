// The base of every HUD element and the node of the HUD's element list.
#pragma once

// m_iFlags bits.
enum
{
	HUD_ACTIVE = 1,       // drawn every frame
	HUD_THINK = 2,        // Think runs every frame
	HUD_INTERMISSION = 4  // also drawn during intermission
};

class CHudBase
{
public:
	virtual ~CHudBase() {}
	virtual int Init() { return 0; }
	virtual int VidInit() { return 0; }
	virtual int Draw(float flTime) { return 0; }
	virtual void Think() {}
	virtual void Reset() {}
	virtual void InitHUDData() {}
	virtual void Shutdown() {}

	int m_iFlags = 0;
};

struct HUDLIST
{
	CHudBase *p;
	HUDLIST *pNext;
};
