// The weapon element: the client's picture of the local player's weapons (one record
// per identifier, ammunition counts, the grid of buckets), the weapon selection, the
// buy shortcuts, the ammunition numbers and the three crosshairs.
#pragma once

#include "cl_dll/hud_base.h"
#include "dlls/wpn_shared/weapon_types.h"
#include "engine/cdll_int.h"
#include "engine/client_records.h"
#include "engine/cvar.h"

#define MAX_WEAPON_SLOTS 6       // buckets 0..5
#define MAX_WEAPON_POSITIONS 23  // positions 0..22 in a bucket
#define MAX_AMMO_TYPES 32
#define MAX_WEAPON_NAME 128

// The suit bit of the weapon bits: without it the player has no HUD for weapons.
#define WEAPON_SUIT 31

// One client weapon record; iId 0 marks a free record.
struct WEAPON
{
	char szName[MAX_WEAPON_NAME];
	int iAmmoType;   // 0..31, -1 for none
	int iAmmo2Type;  // 0..31, -1 for none
	int iMax1;       // -1 for no limit
	int iMax2;
	int iSlot;     // bucket 0..5
	int iSlotPos;  // 0..22
	int iFlags;    // bit 1: may be chosen without ammunition
	int iId;
	int iClip;  // -1 without a magazine
	int iCount;

	HSPRITE hActive;
	wrect_t rcActive;
	HSPRITE hInactive;
	wrect_t rcInactive;
	HSPRITE hAmmo;
	wrect_t rcAmmo;
	HSPRITE hAmmo2;
	wrect_t rcAmmo2;
	HSPRITE hCrosshair;
	wrect_t rcCrosshair;
	HSPRITE hAutoaim;
	wrect_t rcAutoaim;
	HSPRITE hZoomedCrosshair;
	wrect_t rcZoomedCrosshair;
	HSPRITE hZoomedAutoaim;
	wrect_t rcZoomedAutoaim;
};

// ITEM_FLAG bit of WEAPON.iFlags: the weapon can be chosen with no ammunition.
#define ITEM_FLAG_SELECTONEMPTY 1

class WeaponsResource
{
public:
	void Init();
	void Reset();

	void LoadWeaponSprites(WEAPON *p);
	void LoadAllWeaponSprites();

	// The record of an identifier 0..31; null for any other.
	WEAPON *GetWeapon(int iId);
	// The grid entry of a bucket 0..5 and position 0..22; null outside.
	WEAPON *GetWeaponSlot(int slot, int pos);

	WEAPON *GetFirstPos(int iSlot);
	WEAPON *GetNextActivePos(int iSlot, int iSlotPos);
	void SelectSlot(int iSlot, int fAdvance, int iDirection);

	bool HasAmmo(const WEAPON *p);
	int CountAmmo(int iId);
	void SetAmmo(int iId, int iCount);
	// The icon of the first record using the ammunition type, and its rectangle.
	HSPRITE *GetAmmoPicFromWeapon(int iAmmoId, wrect_t &rect);

	// Sorts the carried weapons into the grid when the weapon bits changed.
	void SortWeapons(int weaponBits, bool keepPlaced);

	WEAPON rgWeapons[MAX_WEAPONS];
	WEAPON *rgSlots[MAX_WEAPON_SLOTS][MAX_WEAPON_POSITIONS];
	int riAmmo[MAX_AMMO_TYPES];
	int iOldWeaponBits;
};

extern WeaponsResource gWR;

// The weapon under the selection cursor: null (closed), kSelectionOpen (open, nothing
// under the cursor) or a record of gWR.
extern WEAPON *gpActiveSel;
extern WEAPON *const kSelectionOpen;
inline bool IsSelectedWeapon(const WEAPON *p)
{
	return p != nullptr && p != kSelectionOpen;
}

// The weapon chosen on the HUD for the next user command, 0 for none.
extern int g_weaponselect;

// Selection display sizes: the "bucket1" sprite and the ammunition bars.
extern int giBucketWidth, giBucketHeight, giABWidth, giABHeight;

// The first of count records named psz at resolution iRes; null for none.
client_sprite_t *GetSpriteList(client_sprite_t *pList, const char *psz, int iRes, int iCount);

class CHudAmmo : public CHudBase
{
public:
	~CHudAmmo() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Think() override;
	void Reset() override;

	int MsgFunc_CurWeapon(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_WeaponList(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_AmmoX(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_AmmoPickup(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_WeapPickup(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ItemPickup(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_HideWeapon(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_Crosshair(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_Brass(const char *pszName, int iSize, void *pbuf);

	void SlotInput(int iSlot);
	void UserCmd_Close();
	void UserCmd_NextWeapon();
	void UserCmd_PrevWeapon();
	void UserCmd_Adjust_Crosshair();
	void UserCmd_Rebuy();
	void UserCmd_Autobuy();

	// The sprite crosshair: handle 0 is none.
	void SetCrosshair(HSPRITE hspr, wrect_t rc, int r, int g, int b);
	void HideCrosshair() { m_hStaticSpr = 0; }
	void DrawSpriteCrosshair();

	static int GetWeaponAccuracyFlags(int weaponId);
	// The running speed above which a weapon's spread grows, units per second.
	static float GetCrosshairSpeedThreshold(int weaponId);
	// The classic crosshair, or the configurable one in its place.
	void DrawCrosshair();
	void CalculateCrosshairSize();
	void CalcCrosshairDrawMode();
	void CalcCrosshairColor();

	// The configurable crosshair.
	void DrawCrosshair(int weaponId);
	float GetCrosshairGap(int weaponId);
	static int ScaleForRes(float value, int height);
	void DrawCrosshairSection(int x0, int y0, int x1, int y1);
	void DrawCrosshairPadding(int pad, int x0, int y0, int x1, int y1);

	int DrawWList(float flTime);

	float m_fFade = 0.0f;
	unsigned char m_rgba[4] = {};
	WEAPON *m_pWeapon = nullptr;
	int m_HUD_bucket0 = -1;
	int m_HUD_selection = -1;

	int m_iAlpha = 200;
	int m_R = 50, m_G = 250, m_B = 50;
	int m_cvarR = -1, m_cvarG = -1, m_cvarB = -1;
	int m_iCurrentCrosshair = 0;
	int m_iCrosshairScaleBase = -1;
	float m_flCrosshairDistance = 0.0f;
	bool m_bAdditive = true;
	bool m_bObserverCrosshair = false;
	bool m_bDrawCrosshair = true;
	int m_iAmmoLastCheck = 0;

	cvar_t *m_pClCrosshairColor = nullptr;
	cvar_t *m_pClCrosshairTranslucent = nullptr;
	cvar_t *m_pClCrosshairSize = nullptr;
	cvar_t *m_pClDynamicCrosshair = nullptr;
	cvar_t *m_pHud_FastSwitch = nullptr;
	cvar_t *m_pHud_DrawHistory_Time = nullptr;

	HSPRITE m_hStaticSpr = 0;
	wrect_t m_rcStaticRc = {};
	unsigned char m_staticRgba[4] = {};

	cvar_t *xhair_enable = nullptr;
	cvar_t *xhair_gap = nullptr;
	cvar_t *xhair_size = nullptr;
	cvar_t *xhair_thick = nullptr;
	cvar_t *xhair_pad = nullptr;
	cvar_t *xhair_dot = nullptr;
	cvar_t *xhair_t = nullptr;
	cvar_t *xhair_dynamic_scale = nullptr;
	cvar_t *xhair_gap_useweaponvalue = nullptr;
	cvar_t *xhair_dynamic_move = nullptr;
	cvar_t *xhair_color = nullptr;
	cvar_t *xhair_additive = nullptr;

	cvar_t *cl_crosshair_color = nullptr;
	cvar_t *cl_crosshair_translucent = nullptr;
	cvar_t *hud_draw = nullptr;

private:
	void DrawAmmoNumbers();
	void SetCrosshairDefaults();
};
