// Weapon selection: the slot keys, walking the weapons, closing the cursor, and the
// selection display with its buckets and ammunition bars.
#include "cl_dll/ammo/ammo.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"

namespace {

constexpr int kSuitBit = 1 << WEAPON_SUIT;

bool FastSwitch()
{
	const cvar_t *var = gHUD.m_Ammo.m_pHud_FastSwitch;
	return var != nullptr && var->value != 0.0f;
}

void PlaySound(const char *name)
{
	gEngfuncs.pfnPlaySoundByName(name, 1.0f);
}

// A HUD sprite drawn additively at (x, y) in a colour.
void DrawHudSprite(int index, int x, int y, HudColor c)
{
	gEngfuncs.pfnSPR_Set(gHUD.GetSprite(index), c.r, c.g, c.b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &gHUD.GetSpriteRect(index));
}

void DrawWeaponSprite(HSPRITE spr, const wrect_t &rc, int x, int y, HudColor c)
{
	gEngfuncs.pfnSPR_Set(spr, c.r, c.g, c.b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &rc);
}

int Width(const wrect_t &rc)
{
	return rc.right - rc.left;
}

// One ammunition bar: the filled part in green, the rest in the HUD colour; answers the x
// after the bar.
int DrawBar(int x, int y, int width, int height, float f)
{
	const HudColor c = HUD_ScaledColor();
	if (f > 1.0f)
		f = 1.0f;
	if (f > 0.0f)
	{
		int w = static_cast<int>(f * width);
		if (w < 1)
			w = 1;
		gEngfuncs.pfnFillRGBA(x, y, w, height, 0, 160, 0, 255);
		x += w;
		width -= w;
	}
	gEngfuncs.pfnFillRGBA(x, y, width, height, c.r, c.g, c.b, 128);
	return x + width;
}

void DrawAmmoBar(const WEAPON *p, int x, int y, int width, int height)
{
	if (p == nullptr || p->iAmmoType == -1)
		return;
	const int count = gWR.CountAmmo(p->iAmmoType);
	if (count == 0)
		return;
	// A maximum of -1 makes the fraction negative: only the empty box is drawn.
	x = DrawBar(x, y, width, height, static_cast<float>(count) / static_cast<float>(p->iMax1));
	if (p->iAmmo2Type != -1)
	{
		const float f = static_cast<float>(gWR.CountAmmo(p->iAmmo2Type)) / static_cast<float>(p->iMax2);
		DrawBar(x + 5, y, width, height, f);
	}
}

// The HUD sprite index of bucket i: the five bucket sprites stand in a row after "bucket1";
// without "bucket1" there is none.
int BucketSprite(int bucket0, int i)
{
	return bucket0 < 0 ? -1 : bucket0 + i;
}

}  // namespace

void CHudAmmo::SlotInput(int iSlot)
{
	gWR.SelectSlot(iSlot, 0, 1);
}

void WeaponsResource::SelectSlot(int iSlot, int fAdvance, int iDirection)
{
	// With a HUD menu shown the number keys answer the menu.
	if (gHUD.m_Menu.m_fMenuDisplayed && fAdvance == 0 && iDirection == 1)
	{
		gHUD.m_Menu.SelectMenuItem(iSlot + 1);
		return;
	}
	if (iSlot < 0 || iSlot >= MAX_WEAPON_SLOTS)
		return;
	if (gHUD.m_iHideHUDDisplay & (HIDEHUD_WEAPONS | HIDEHUD_ALL))
		return;
	if (!(gHUD.m_iWeaponBits & kSuitBit) || !(gHUD.m_iWeaponBits & ~kSuitBit))
		return;

	WEAPON *p = nullptr;
	if (IsSelectedWeapon(gpActiveSel) && gpActiveSel->iSlot == iSlot)
	{
		PlaySound("common/wpn_moveselect.wav");
		p = GetNextActivePos(gpActiveSel->iSlot, gpActiveSel->iSlotPos);
		if (p == nullptr)
			p = GetFirstPos(iSlot);
		if (p != nullptr)
		{
			gpActiveSel = p;
			return;
		}
	}
	else
	{
		PlaySound("common/wpn_hudon.wav");
		p = GetFirstPos(iSlot);
		if (p != nullptr)
		{
			if (FastSwitch() && GetNextActivePos(p->iSlot, p->iSlotPos) == nullptr)
			{
				// Alone in its bucket: chosen at once, without opening the selection.
				gEngfuncs.pfnServerCmd(p->szName);
				g_weaponselect = p->iId;
			}
			else
			{
				gpActiveSel = p;
			}
			return;
		}
	}
	// An empty bucket.
	gpActiveSel = FastSwitch() ? nullptr : kSelectionOpen;
}

void CHudAmmo::UserCmd_Close()
{
	if (gpActiveSel != nullptr)
	{
		gpActiveSel = nullptr;
		PlaySound("common/wpn_hudoff.wav");
	}
	else
	{
		gEngfuncs.pfnClientCmd("escape");
	}
}

void CHudAmmo::UserCmd_NextWeapon()
{
	if (gHUD.m_iHideHUDDisplay & (HIDEHUD_WEAPONS | HIDEHUD_ALL))
		return;
	const WEAPON *start = IsSelectedWeapon(gpActiveSel) ? gpActiveSel : m_pWeapon;
	int slot = 0, pos = 0;
	if (start != nullptr)
	{
		slot = start->iSlot;
		pos = start->iSlotPos + 1;
	}
	// Buckets 0..4, positions 0..21; a second pass from the start. A start in bucket 5
	// skips the first pass and keeps its position for the second.
	for (int pass = 0; pass < 2; ++pass)
	{
		for (; slot < MAX_WEAPON_SLOTS - 1; ++slot)
		{
			for (; pos < MAX_WEAPON_POSITIONS - 1; ++pos)
			{
				if (WEAPON *p = gWR.GetWeaponSlot(slot, pos))
				{
					gpActiveSel = p;
					return;
				}
			}
			pos = 0;
		}
		slot = 0;
	}
	gpActiveSel = nullptr;
}

void CHudAmmo::UserCmd_PrevWeapon()
{
	if (gHUD.m_iHideHUDDisplay & (HIDEHUD_WEAPONS | HIDEHUD_ALL))
		return;
	const WEAPON *start = IsSelectedWeapon(gpActiveSel) ? gpActiveSel : m_pWeapon;
	int slot = MAX_WEAPON_SLOTS - 2, pos = MAX_WEAPON_POSITIONS - 2;
	if (start != nullptr)
	{
		slot = start->iSlot;
		pos = start->iSlotPos - 1;
	}
	for (int pass = 0; pass < 2; ++pass)
	{
		for (; slot >= 0; --slot)
		{
			for (; pos >= 0; --pos)
			{
				if (WEAPON *p = gWR.GetWeaponSlot(slot, pos))
				{
					gpActiveSel = p;
					return;
				}
			}
			pos = MAX_WEAPON_POSITIONS - 2;
		}
		slot = MAX_WEAPON_SLOTS - 2;
	}
	gpActiveSel = nullptr;
}

int CHudAmmo::DrawWList(float flTime)
{
	if (gpActiveSel == nullptr)
		return 0;

	int iActiveSlot = IsSelectedWeapon(gpActiveSel) ? gpActiveSel->iSlot : -1;
	if (iActiveSlot > 0 && gWR.GetFirstPos(iActiveSlot) == nullptr)
	{
		gpActiveSel = kSelectionOpen;
		iActiveSlot = -1;
	}

	const HudColor hud = HUD_ScaledColor();
	const int x0 = gHUD.m_Radar.m_hRadar.rect.right + 10;

	// The bucket headers.
	int x = x0;
	for (int i = 0; i < MAX_WEAPON_SLOTS - 1; ++i)
	{
		int width = giBucketWidth;
		if (i == iActiveSlot)
		{
			if (const WEAPON *first = gWR.GetFirstPos(i))
				width = Width(first->rcActive);
		}
		DrawHudSprite(BucketSprite(m_HUD_bucket0, i), x, 10, hud);
		x += width + 5;
	}

	// The columns: pictures in the active bucket, boxes in the others.
	x = x0;
	for (int i = 0; i < MAX_WEAPON_SLOTS - 1; ++i)
	{
		int y = giBucketHeight + 10;
		if (i == iActiveSlot)
		{
			const WEAPON *first = gWR.GetFirstPos(i);
			const int width = first ? Width(first->rcActive) : giBucketWidth;
			for (int pos = 0; pos < MAX_WEAPON_POSITIONS - 1; ++pos)
			{
				const WEAPON *p = gWR.rgSlots[i][pos];
				if (p == nullptr || p->iId == 0)
					continue;
				const HudColor c = gWR.HasAmmo(p) ? HUD_ScaledColor(192)
												  : HudColor{128, 8, 8};
				if (p == gpActiveSel)
				{
					DrawWeaponSprite(p->hActive, p->rcActive, x, y, c);
					DrawHudSprite(m_HUD_selection, x, y, c);
				}
				else
				{
					DrawWeaponSprite(p->hInactive, p->rcInactive, x, y, c);
				}
				DrawAmmoBar(p, x + giABWidth / 2, y, giABWidth, giABHeight);
				y += p->rcActive.bottom - p->rcActive.top + 5;
			}
			x += width + 5;
		}
		else
		{
			for (int pos = 0; pos < MAX_WEAPON_POSITIONS - 1; ++pos)
			{
				const WEAPON *p = gWR.rgSlots[i][pos];
				if (p == nullptr || p->iId == 0)
					continue;
				if (gWR.HasAmmo(p))
					gEngfuncs.pfnFillRGBA(x, y, giBucketWidth, giBucketHeight, hud.r, hud.g, hud.b, 128);
				else
					gEngfuncs.pfnFillRGBA(x, y, giBucketWidth, giBucketHeight, 255, 16, 16, 96);
				y += giBucketHeight + 5;
			}
			x += giBucketWidth + 5;
		}
	}
	return 1;
}
