// The local player's predicted state, which the engine hands the client before and after
// every predicted command (HUD_PostRunCmd): the player's entity state, the client data
// and one weapon record per weapon identifier. Times in the weapon records are seconds
// relative to the present; 0 or less means ready.
//
// The client data holds the fields the weapon prediction reads and writes, in the order
// both sides use; the game's own meanings of the general-purpose slots (ammunition
// counts in ammo_* and vuser2 to vuser4, the player's flags in iuser3) are the client's.
#pragma once

#include "engine/basetypes.h"
#include "engine/entity_state.h"

QORV_EXTERN_C_BEGIN

typedef struct clientdata_s clientdata_t;
typedef struct weapon_data_s weapon_data_t;
typedef struct local_state_s local_state_t;

struct clientdata_s
{
	vec3_t origin;
	vec3_t velocity;
	int32_t viewmodel;  // model index of the view model, 0 for none
	vec3_t punchangle;
	int32_t flags;       // the player's movement flags
	int32_t waterlevel;  // 0 dry to 3 under water
	float health;
	float maxspeed;
	float fov;
	int32_t weaponanim;  // the view model's sequence
	int32_t m_iId;       // the held weapon's identifier
	int32_t ammo_shells;
	int32_t ammo_nails;
	int32_t ammo_cells;
	int32_t ammo_rockets;
	float m_flNextAttack;  // seconds until any weapon may be used
	int32_t deadflag;
	int32_t iuser3;
	vec3_t vuser2;
	vec3_t vuser3;
	vec3_t vuser4;
	// Carried for the spectator and the prediction copies.
	int32_t tfstate;
	int32_t iuser1;
	int32_t iuser2;
	int32_t iuser4;
	float fuser2;
	float fuser3;
};

struct weapon_data_s
{
	int32_t m_iId;
	int32_t m_iClip;
	float m_flNextPrimaryAttack;
	float m_flNextSecondaryAttack;
	float m_flTimeWeaponIdle;
	int32_t m_fInReload;
	int32_t m_fInSpecialReload;
	float m_flNextReload;
	float m_flPumpTime;
	float m_fReloadTime;
	float m_fAimedDamage;
	float m_fNextAimBonus;
	int32_t m_fInZoom;
	int32_t m_iWeaponState;
	int32_t iuser1;
	int32_t iuser2;
	int32_t iuser3;
	int32_t iuser4;
	float fuser1;
	float fuser2;
	float fuser3;
	float fuser4;
};

enum
{
	LOCAL_STATE_WEAPONS = 32  // weapondata is indexed by weapon identifier
};

struct local_state_s
{
	entity_state_t playerstate;
	clientdata_t client;
	weapon_data_t weapondata[LOCAL_STATE_WEAPONS];
};

QORV_EXTERN_C_END

static_assert(sizeof(clientdata_t) == 156, "clientdata_t is 156 bytes");
static_assert(offsetof(clientdata_t, viewmodel) == 24, "clientdata_t.viewmodel");
static_assert(offsetof(clientdata_t, health) == 48, "clientdata_t.health");
static_assert(offsetof(clientdata_t, m_flNextAttack) == 84, "clientdata_t.m_flNextAttack");
static_assert(offsetof(clientdata_t, vuser4) == 120, "clientdata_t.vuser4");
static_assert(sizeof(weapon_data_t) == 88, "weapon_data_t is 88 bytes");
static_assert(offsetof(weapon_data_t, m_flNextReload) == 28, "weapon_data_t.m_flNextReload");
static_assert(offsetof(weapon_data_t, m_fInZoom) == 48, "weapon_data_t.m_fInZoom");
static_assert(offsetof(weapon_data_t, iuser1) == 56, "weapon_data_t.iuser1");
static_assert(offsetof(weapon_data_t, fuser4) == 84, "weapon_data_t.fuser4");
static_assert(offsetof(local_state_t, client) == 340, "local_state_t.client");
static_assert(offsetof(local_state_t, weapondata) == 496, "local_state_t.weapondata");
static_assert(sizeof(local_state_t) == 3312, "local_state_t is 3312 bytes");
