/*
 * Keeps a short history of pickups (ammunition, weapons and items) and draws it as a column rising
 * from the bottom-right corner. NextSlot hands out slots in order and wraps to slot 0 before the
 * column would reach the top; Fill stamps each entry with an expiry taken from the
 * hud_drawhistory_time cvar. Each frame DrawAmmoHistory clamps the expiries, clears entries that
 * have run out and draws the rest fading out. Once every slot is empty, CheckClearHistory sends
 * the next entry back to slot 0.
 */
#include "cl_dll/ammo/ammo_history.h"

#include <cstdio>
#include <cstring>

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "public/float_to_int.h"

HistoryResource gHR;
// The last display time read from the cvar, and the fallback while the cvar is not registered.
int HISTORY_DRAW_TIME = 5;

namespace {

// The cvar value is truncated: 2.9 seconds gives 2.
int DrawHistoryTime()
{
	const cvar_t *var = gHUD.m_Ammo.m_pHud_DrawHistory_Time;
	return var ? Q_TruncateToInt(var->value) : HISTORY_DRAW_TIME;
}

void DrawSprite(HSPRITE spr, int x, int y, const wrect_t *rc, int r, int g, int b)
{
	gEngfuncs.pfnSPR_Set(spr, r, g, b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x, y, rc);
}

}  // namespace

void HistoryResource::Init()
{
	Reset();
}

void HistoryResource::Reset()
{
	memset(rgAmmoHistory, 0, sizeof(rgAmmoHistory));
}

// Example: font height 20, gap 24, screen height 480: slot 9 gives 60 + 48 + 261 = 369, below 381,
// and is used; slot 10 gives 398 and wraps to slot 0.
HIST_ITEM &HistoryResource::NextSlot()
{
	const int s = iCurrentHistorySlot;
	const int fh = gHUD.m_iFontHeight;
	// The column wraps to the bottom when it would climb within about 100 pixels of the top.
	if (s < 0 || s >= MAX_HISTORY || 3 * fh + 2 * iHistoryGap + s * (iHistoryGap + 5) >= gHUD.m_scrinfo.iHeight - 99)
	{
		iCurrentHistorySlot = 1;
		return rgAmmoHistory[0];
	}
	iCurrentHistorySlot = s + 1;
	return rgAmmoHistory[s];
}

void HistoryResource::Fill(HIST_ITEM &item, int iType, int iId, int iCount)
{
	item.type = iType;
	item.iId = iId;
	item.iCount = iCount;
	HISTORY_DRAW_TIME = DrawHistoryTime();
	item.DisplayTime = gHUD.m_flTime + HISTORY_DRAW_TIME;
}

void HistoryResource::AddToHistory(int iType, int iId, int iCount)
{
	// An ammunition pickup with a count of 0 adds no entry.
	if (iType == HISTSLOT_AMMO && iCount == 0)
		return;
	Fill(NextSlot(), iType, iId, iCount);
}

void HistoryResource::AddToHistory(int iType, const char *szName, int iCount)
{
	if (iType != HISTSLOT_ITEM)
		return;
	HIST_ITEM &item = NextSlot();
	// A missing sprite adds nothing, but the slot has moved on already.
	const int index = gHUD.GetSpriteIndex(szName);
	if (index == -1)
		return;
	Fill(item, iType, index, iCount);
}

// Any entry still shown keeps the slot counter where it is.
void HistoryResource::CheckClearHistory()
{
	for (const HIST_ITEM &item : rgAmmoHistory)
	{
		if (item.type != HISTSLOT_EMPTY)
			return;
	}
	iCurrentHistorySlot = 0;
}

int HistoryResource::DrawAmmoHistory(float flTime)
{
	// A lowered hud_drawhistory_time shortens what is shown already, not only new entries.
	HISTORY_DRAW_TIME = DrawHistoryTime();

	const int W = gHUD.m_scrinfo.iWidth;
	const int H = gHUD.m_scrinfo.iHeight;
	const int fh = gHUD.m_iFontHeight;
	for (int i = 0; i < MAX_HISTORY; ++i)
	{
		HIST_ITEM &item = rgAmmoHistory[i];
		if (item.type == HISTSLOT_EMPTY)
			continue;

		// An expiry more than the current display time ahead is pulled back, so a lowered cvar
		// takes effect on the next frame.
		const float limit = HISTORY_DRAW_TIME + gHUD.m_flTime;
		if (item.DisplayTime > limit)
			item.DisplayTime = limit;
		if (flTime >= item.DisplayTime)
		{
			memset(&item, 0, sizeof(item));
			CheckClearHistory();
			continue;
		}

		// 80 brightness per remaining second, capped at 255: 2 seconds left gives 160, and
		// anything past about 3.2 seconds is full.
		int bright = Q_TruncateToInt((item.DisplayTime - flTime) * 80.0f);
		if (bright > 255)
			bright = 255;
		const HudColor color = HUD_ScaledColor(bright);
		int r = color.r, g = color.g, b = color.b;
		// The same row formula NextSlot uses for its limit; slot 0 is the lowest row.
		const int ypos = H - 3 * fh - 2 * iHistoryGap - i * (iHistoryGap + 5);

		if (item.type == HISTSLOT_AMMO)
		{
			wrect_t rcPic;
			HSPRITE *spr = gWR.GetAmmoPicFromWeapon(item.iId, rcPic);
			if (spr && *spr)
				DrawSprite(*spr, W - 24, ypos, &rcPic, r, g, b);
			char text[16];
			snprintf(text, sizeof(text), "%d", item.iCount);
			DrawUtils::DrawHudStringReverse(W - 34, ypos, W - 124, text, r, g, b, 0.0f);
		}
		else if (item.type == HISTSLOT_WEAP)
		{
			WEAPON *weap = gWR.GetWeapon(item.iId);
			if (weap == nullptr)
				continue;
			if (!gWR.HasAmmo(weap))
			{
				// A weapon without ammunition is drawn red at the same fading brightness.
				r = 255 * bright / 255;
				g = 16 * bright / 255;
				b = 16 * bright / 255;
			}
			const int width = weap->rcInactive.right - weap->rcInactive.left;
			DrawSprite(weap->hInactive, W - width, ypos, &weap->rcInactive, r, g, b);
		}
		else if (item.type == HISTSLOT_ITEM)
		{
			// An item entry with sprite index 0 is skipped.
			if (item.iId == 0)
				continue;
			const wrect_t &rect = gHUD.GetSpriteRect(item.iId);
			DrawSprite(gHUD.GetSprite(item.iId), W - (rect.right - rect.left) - 10, ypos, &rect, r, g, b);
		}
	}
	return 1;
}
