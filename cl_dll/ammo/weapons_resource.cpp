// The weapon store: records by identifier, ammunition counts, the bucket grid, the
// weapons' sprites and the walks over the grid that the selection uses.
#include <cstring>

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/ammo/ammo_history.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "public/crtlib.h"

WeaponsResource gWR;

namespace {

// A weapon name names its sprite list; one that could lead out of the sprite folder
// loads none.
bool SafeListName(const char *name)
{
	return name[0] != '/' && strstr(name, "..") == nullptr && strchr(name, '\\') == nullptr &&
		strchr(name, ':') == nullptr;
}

// One entry of the weapon's list at the HUD resolution: its sprite loaded and its
// rectangle copied; false (nothing written) when the list lacks it.
bool LoadEntry(client_sprite_t *list, int count, const char *name, HSPRITE &handle, wrect_t &rect)
{
	// Both the name and gHUD.m_iRes must match, so a list without this resolution yields nothing.
	client_sprite_t *entry = GetSpriteList(list, name, gHUD.m_iRes, count);
	if (entry == nullptr)
		return false;
	char path[256];
	// A failed format returns false with the handle and rectangle untouched.
	if (Q_snprintf(path, sizeof(path), "sprites/%s.spr", entry->szSprite) < 0)
		return false;
	handle = gEngfuncs.pfnSPR_Load(path);
	rect = entry->rc;
	return true;
}

void WidenHistoryGap(const WEAPON *p)
{
	// The height measured is that of the weapon_s picture, whichever ammo entry called this. The
	// gap only ever grows here.
	const int height = p->rcActive.bottom - p->rcActive.top;
	if (height > gHR.iHistoryGap)
		gHR.iHistoryGap = height;
}

}  // namespace

client_sprite_t *GetSpriteList(client_sprite_t *pList, const char *psz, int iRes, int iCount)
{
	if (pList == nullptr || psz == nullptr)
		return nullptr;
	// Linear search: the first entry whose name and resolution both match wins.
	for (int i = 0; i < iCount; ++i)
	{
		if (strcmp(psz, pList[i].szName) == 0 && pList[i].iRes == iRes)
			return &pList[i];
	}
	return nullptr;
}

void WeaponsResource::Init()
{
	// Weapon records are cleared only here, and Reset then clears the rest.
	memset(rgWeapons, 0, sizeof(rgWeapons));
	Reset();
}

void WeaponsResource::Reset()
{
	// Zeroing the remembered bits makes the next SortWeapons with any nonzero bits rebuild the now
	// empty grid.
	iOldWeaponBits = 0;
	memset(rgSlots, 0, sizeof(rgSlots));
	memset(riAmmo, 0, sizeof(riAmmo));
}

void WeaponsResource::LoadAllWeaponSprites()
{
	for (WEAPON &weapon : rgWeapons)
	{
		if (weapon.iId)
			LoadWeaponSprites(&weapon);
	}
}

void WeaponsResource::LoadWeaponSprites(WEAPON *p)
{
	if (p == nullptr)
		return;
	// The selection and ammunition pictures are cleared first, so a weapon whose list is missing
	// is left without them.
	p->rcActive = p->rcInactive = p->rcAmmo = p->rcAmmo2 = wrect_t{};
	p->hInactive = p->hActive = p->hAmmo = p->hAmmo2 = 0;

	char path[256];
	if (!SafeListName(p->szName) || Q_snprintf(path, sizeof(path), "sprites/%s.txt", p->szName) < 0)
		return;
	int count = 0;
	client_sprite_t *list = gEngfuncs.pfnSPR_GetList(path, &count);
	if (list == nullptr)
		return;

	if (!LoadEntry(list, count, "crosshair", p->hCrosshair, p->rcCrosshair))
		p->hCrosshair = 0;
	if (!LoadEntry(list, count, "autoaim", p->hAutoaim, p->rcAutoaim))
		p->hAutoaim = 0;
	// A missing zoom entry falls back to the crosshair just loaded, and a missing zoom_autoaim
	// falls back to the zoom one, so this order of loads is needed.
	if (!LoadEntry(list, count, "zoom", p->hZoomedCrosshair, p->rcZoomedCrosshair))
	{
		p->hZoomedCrosshair = p->hCrosshair;
		p->rcZoomedCrosshair = p->rcCrosshair;
	}
	if (!LoadEntry(list, count, "zoom_autoaim", p->hZoomedAutoaim, p->rcZoomedAutoaim))
	{
		p->hZoomedAutoaim = p->hZoomedCrosshair;
		p->rcZoomedAutoaim = p->rcZoomedCrosshair;
	}
	if (!LoadEntry(list, count, "weapon", p->hInactive, p->rcInactive))
		p->hInactive = 0;
	if (!LoadEntry(list, count, "weapon_s", p->hActive, p->rcActive))
		p->hActive = 0;
	// Each ammo entry that is found may widen the history gap.
	if (LoadEntry(list, count, "ammo", p->hAmmo, p->rcAmmo))
		WidenHistoryGap(p);
	else
		p->hAmmo = 0;
	if (LoadEntry(list, count, "ammo2", p->hAmmo2, p->rcAmmo2))
		WidenHistoryGap(p);
	else
		p->hAmmo2 = 0;
}

WEAPON *WeaponsResource::GetWeapon(int iId)
{
	if (iId < 0 || iId >= MAX_WEAPONS)
		return nullptr;
	return &rgWeapons[iId];
}

WEAPON *WeaponsResource::GetWeaponSlot(int slot, int pos)
{
	if (slot < 0 || slot >= MAX_WEAPON_SLOTS || pos < 0 || pos >= MAX_WEAPON_POSITIONS)
		return nullptr;
	return rgSlots[slot][pos];
}

WEAPON *WeaponsResource::GetFirstPos(int iSlot)
{
	if (iSlot < 0 || iSlot >= MAX_WEAPON_SLOTS)
		return nullptr;
	// Position 22 is not looked at.
	for (int i = 0; i < MAX_WEAPON_POSITIONS - 1; ++i)
	{
		if (rgSlots[iSlot][i])
			return rgSlots[iSlot][i];
	}
	return nullptr;
}

WEAPON *WeaponsResource::GetNextActivePos(int iSlot, int iSlotPos)
{
	// The last bucket gives nothing, and so does a start at the last position; a negative start
	// scans from position 0. Unlike GetFirstPos, this reaches the last position, and it passes
	// over weapons that HasAmmo rejects.
	if (iSlot < 0 || iSlot > MAX_WEAPON_SLOTS - 2 || iSlotPos > MAX_WEAPON_POSITIONS - 2)
		return nullptr;
	for (int i = iSlotPos + 1; i < MAX_WEAPON_POSITIONS; ++i)
	{
		if (i < 0)
			continue;
		WEAPON *p = rgSlots[iSlot][i];
		if (p && HasAmmo(p))
			return p;
	}
	return nullptr;
}

bool WeaponsResource::HasAmmo(const WEAPON *p)
{
	if (p == nullptr)
		return false;
	// A weapon with no limit, no ammunition type, a loaded clip or a reserve of either type counts
	// as having ammunition. Otherwise only ITEM_FLAG_SELECTONEMPTY lets it through.
	if (p->iMax1 == -1 || p->iAmmoType == -1 || p->iClip > 0 || CountAmmo(p->iAmmoType) || CountAmmo(p->iAmmo2Type))
		return true;
	return (p->iFlags & ITEM_FLAG_SELECTONEMPTY) != 0;
}

int WeaponsResource::CountAmmo(int iId)
{
	if (iId < 0 || iId >= MAX_AMMO_TYPES)
		return 0;
	return riAmmo[iId];
}

void WeaponsResource::SetAmmo(int iId, int iCount)
{
	if (iId >= 0 && iId < MAX_AMMO_TYPES)
		riAmmo[iId] = iCount;
}

HSPRITE *WeaponsResource::GetAmmoPicFromWeapon(int iAmmoId, wrect_t &rect)
{
	// The first record that uses the type wins, with its primary type checked before its
	// secondary. The answer points into that record, so a later sprite reload is seen through it.
	for (WEAPON &weapon : rgWeapons)
	{
		if (weapon.iAmmoType == iAmmoId)
		{
			rect = weapon.rcAmmo;
			return &weapon.hAmmo;
		}
		if (weapon.iAmmo2Type == iAmmoId)
		{
			rect = weapon.rcAmmo2;
			return &weapon.hAmmo2;
		}
	}
	return nullptr;
}

void WeaponsResource::SortWeapons(int weaponBits, bool keepPlaced)
{
	// Unchanged bits leave the grid as it is.
	if (weaponBits == iOldWeaponBits)
		return;
	iOldWeaponBits = weaponBits;
	// Record 31 is never sorted; free records take part like the others.
	for (int i = 0; i < MAX_WEAPONS - 1; ++i)
	{
		WEAPON *p = &rgWeapons[i];
		WEAPON *&cell = rgSlots[p->iSlot][p->iSlotPos];
		// Each record goes to the cell named by its own slot and position, and later records
		// overwrite earlier ones in the same cell. The bit tested is iId masked to 0..31, so iId
		// 33 tests bit 1. A record whose bit is clear empties its cell unless keepPlaced is set.
		if (static_cast<unsigned>(weaponBits) & (1u << (static_cast<unsigned>(p->iId) & 31u)))
			cell = p;
		else if (!keepPlaced)
			cell = nullptr;
	}
}
