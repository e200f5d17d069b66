// The pickup history: a short-lived column of what the player picked up (ammunition,
// weapons, items) at the right edge of the screen, above the ammunition numbers.
#pragma once

enum
{
	HISTSLOT_EMPTY = 0,
	HISTSLOT_AMMO = 1,
	HISTSLOT_WEAP = 2,
	HISTSLOT_ITEM = 3
};

#define MAX_HISTORY 12

struct HIST_ITEM
{
	int type;
	float DisplayTime;  // HUD time at which the entry vanishes
	int iCount;
	int iId;  // ammunition type, weapon identifier or HUD sprite index
};

class HistoryResource
{
public:
	void Init();
	void Reset();

	void AddToHistory(int iType, int iId, int iCount = 0);
	void AddToHistory(int iType, const char *szName, int iCount = 0);
	void CheckClearHistory();
	int DrawAmmoHistory(float flTime);

	HIST_ITEM rgAmmoHistory[MAX_HISTORY];
	int iHistoryGap;
	int iCurrentHistorySlot;

private:
	// The slot the next entry takes, moving the counter on.
	HIST_ITEM &NextSlot();
	void Fill(HIST_ITEM &item, int iType, int iId, int iCount);
};

extern HistoryResource gHR;
// Seconds an entry stays; refreshed from hud_drawhistory_time.
extern int HISTORY_DRAW_TIME;
