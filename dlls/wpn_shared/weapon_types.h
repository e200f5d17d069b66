// The weapon vocabulary the predicted weapons, the fire events and the HUD share:
// weapon identifiers, mode bits, bullet and smoke kinds, the item description of a
// weapon, the most rounds a player carries and the crosshair's accuracy flags.
#pragma once

#include <cstdint>

// Weapon identifiers index the 32-entry weapon tables; 31 is a valid, empty index.
#define MAX_WEAPONS 32

enum WeaponIdType : int32_t
{
	WEAPON_NONE = 0,
	WEAPON_P228 = 1,
	WEAPON_GLOCK = 2,  // an identifier without a weapon
	WEAPON_SCOUT = 3,
	WEAPON_HEGRENADE = 4,
	WEAPON_XM1014 = 5,
	WEAPON_C4 = 6,
	WEAPON_MAC10 = 7,
	WEAPON_AUG = 8,
	WEAPON_SMOKEGRENADE = 9,
	WEAPON_ELITE = 10,
	WEAPON_FIVESEVEN = 11,
	WEAPON_UMP45 = 12,
	WEAPON_SG550 = 13,
	WEAPON_GALIL = 14,
	WEAPON_FAMAS = 15,
	WEAPON_USP = 16,
	WEAPON_GLOCK18 = 17,
	WEAPON_AWP = 18,
	WEAPON_MP5N = 19,
	WEAPON_M249 = 20,
	WEAPON_M3 = 21,
	WEAPON_M4A1 = 22,
	WEAPON_TMP = 23,
	WEAPON_G3SG1 = 24,
	WEAPON_FLASHBANG = 25,
	WEAPON_DEAGLE = 26,
	WEAPON_SG552 = 27,
	WEAPON_AK47 = 28,
	WEAPON_KNIFE = 29,
	WEAPON_P90 = 30,
	WEAPON_SHIELDGUN = 99  // the shield: never an index into a 32-entry table
};

// Mode bits of the held weapon (m_iWeaponState, g_iWeaponFlags).
enum WeaponState : int32_t
{
	WPNSTATE_USP_SILENCED = 1,
	WPNSTATE_GLOCK18_BURST_MODE = 2,
	WPNSTATE_M4A1_SILENCED = 4,
	WPNSTATE_ELITE_LEFT = 8,
	WPNSTATE_FAMAS_BURST_MODE = 16,
	WPNSTATE_SHIELD_DRAWN = 32
};

// The bullet kind passed to the bullet functions and carried by fire events.
enum Bullet : int32_t
{
	BULLET_NONE = 0,
	BULLET_PLAYER_9MM = 1,
	BULLET_PLAYER_MP5 = 2,
	BULLET_PLAYER_357 = 3,
	BULLET_PLAYER_BUCKSHOT = 4,
	BULLET_PLAYER_CROWBAR = 5,
	BULLET_MONSTER_9MM = 6,
	BULLET_MONSTER_MP5 = 7,
	BULLET_MONSTER_12MM = 8,
	BULLET_PLAYER_45ACP = 9,
	BULLET_PLAYER_338MAG = 10,
	BULLET_PLAYER_762MM = 11,
	BULLET_PLAYER_556MM = 12,
	BULLET_PLAYER_50AE = 13,
	BULLET_PLAYER_57MM = 14,
	BULLET_PLAYER_357SIG = 15,
	BULLET_PLAYER_BLOWTORCH = 16
};

// The smoke puff made where a bullet hits.
enum ESmoke : int32_t
{
	SMOKE_WALLPUFF = 0,
	SMOKE_RIFLE = 1,
	SMOKE_PISTOL = 2,
	SMOKE_BLACK = 3
};

// The most rounds of each kind a player carries.
enum MaxAmmoType
{
	MAX_AMMO_BUCKSHOT = 32,
	MAX_AMMO_9MM = 120,
	MAX_AMMO_556NATO = 90,
	MAX_AMMO_556NATOBOX = 200,
	MAX_AMMO_762NATO = 90,
	MAX_AMMO_45ACP = 100,
	MAX_AMMO_50AE = 35,
	MAX_AMMO_338MAGNUM = 30,
	MAX_AMMO_57MM = 100,
	MAX_AMMO_357SIG = 52,
	MAX_AMMO_SMOKEGRENADE = 1,
	MAX_AMMO_HEGRENADE = 1,
	MAX_AMMO_FLASHBANG = 2
};

// How a weapon's spread reacts to movement and its mode; the HUD's crosshairs read them.
enum
{
	ACCURACY_NONE = 0,
	ACCURACY_JUMP = 1,             // doubles in the air
	ACCURACY_RUN = 2,              // grows when moving fast
	ACCURACY_DUCK = 4,             // shrinks while ducking
	ACCURACY_INACCURATE = 8,       // x 1.4
	ACCURACY_VERY_INACCURATE = 16  // x 1.4 again
};

// ItemInfo.iFlags: no automatic reload when the clip runs empty.
#define ITEM_FLAG_NOAUTORELOAD 2

// One weapon's item description, filled by its class.
struct ItemInfo
{
	int iSlot;             // HUD slot column, from 0
	int iPosition;         // row within the slot
	const char *pszAmmo1;  // primary ammunition name, null for none
	int iMaxAmmo1;         // most rounds carried
	const char *pszAmmo2;  // secondary ammunition name, null for none
	int iMaxAmmo2;
	const char *pszName;  // the class name the server knows
	int iMaxClip;         // rounds per clip, -1 without a clip
	int iId;              // WeaponIdType
	int iFlags;
	int iWeight;  // preference for automatic switching
};
