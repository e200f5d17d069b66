/*
 * Replays each command on private weapon objects. HUD_PostRunCmd records the engine's final-run
 * flag and calls HUD_WeaponsPostThink. That step prepares the player and weapons on first use,
 * then loads weapon and player state from the before-state and lets the held weapon think. It then
 * applies any weapon choice, writes player and weapon state into the after-state, and counts the
 * timers down by the command's duration. Entity records come from ev in preparation order, with
 * the player first.
 */
#include "cl_dll/weapons/weapon_prediction.h"

#include <cmath>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/prediction_globals.h"
#include "cl_dll/view/view.h"
#include "cl_dll/weapons/prediction_wrappers.h"
#include "public/float_to_int.h"
#include "dlls/wpn_shared/c4.h"
#include "dlls/wpn_shared/grenades.h"
#include "dlls/wpn_shared/knife.h"
#include "dlls/wpn_shared/pistols.h"
#include "dlls/wpn_shared/rifles.h"
#include "dlls/wpn_shared/shotguns.h"
#include "dlls/wpn_shared/snipers.h"
#include "engine/cl_entity.h"

int g_runfuncs = 0;
local_state_t *g_finalstate = nullptr;
CBasePlayerWeapon *g_pWpns[MAX_WEAPONS];

namespace {

// A player the server reports with this dead flag uses no weapon.
constexpr int kDeadNoWeapons = 5;

// The single predicted player. It is prepared first, so it takes ev[0].
CBasePlayer player;

CP228 g_P228;
CSCOUT g_SCOUT;
CHEGrenade g_HEGrenade;
CXM1014 g_XM1014;
CC4 g_C4;
CMAC10 g_MAC10;
CAUG g_AUG;
CSmokeGrenade g_SmokeGrenade;
CELITE g_ELITE;
CFiveSeven g_FiveSeven;
CUMP45 g_UMP45;
CSG550 g_SG550;
CGalil g_Galil;
CFamas g_Famas;
CUSP g_USP;
CGLOCK18 g_GLOCK18;
CAWP g_AWP;
CMP5N g_MP5N;
CM249 g_M249;
CM4A1 g_M4A1;
CM3 g_M3;
CTMP g_TMP;
CG3SG1 g_G3SG1;
CFlashbang g_Flashbang;
CDEAGLE g_DEAGLE;
CSG552 g_SG552;
CAK47 g_AK47;
CKnife g_Knife;
CP90 g_P90;

// One record each for the player and the 29 weapons.
entvars_t ev[MAX_WEAPONS];
// The index of the next free record in ev. HUD_PrepEntity hands out nothing once this reaches
// MAX_WEAPONS.
int num_ents = 0;

// The health seen at the previous final run: the alive/dead edge.
int lasthealth = 0;

// Lists the identifiers with which flag bit 8 of iuser3 counts as a held shield.
bool HoldsShieldCapable(int id)
{
	switch (id)
	{
	case WEAPON_P228:
	case WEAPON_HEGRENADE:
	case WEAPON_SMOKEGRENADE:
	case WEAPON_FIVESEVEN:
	case WEAPON_USP:
	case WEAPON_GLOCK18:
	case WEAPON_FLASHBANG:
	case WEAPON_DEAGLE:
	case WEAPON_KNIFE: return true;
	default: return false;
	}
}

void Copy(vec3_t out, const float *in)
{
	out[0] = in[0];
	out[1] = in[1];
	out[2] = in[2];
}

// A timer of the records, advanced by the command's duration and held above its floor.
float Advanced(float value, double seconds, float floor)
{
	// Example: 0.5 after a 16 ms command (0.016 s) becomes 0.484. With a floor of -1, a value of
	// -0.995 becomes -1 rather than -1.011.
	const float advanced = static_cast<float>(value - seconds);
	return advanced < floor ? floor : advanced;
}

// Fills each registered weapon from the record at its identifier and skips empty slots. Some
// fields travel under other record names: throw times in fuser2 and fuser3, swing in iuser1, shots
// fired in m_fInZoom and last fire time in m_fAimedDamage. StoreWeapons writes the same mapping
// back.
void LoadWeapons(const local_state_t *from)
{
	for (int i = 0; i < MAX_WEAPONS; ++i)
	{
		CBasePlayerWeapon *const weapon = g_pWpns[i];
		if (weapon == nullptr)
			continue;
		const weapon_data_t &data = from->weapondata[i];
		weapon->m_iClip = data.m_iClip;
		weapon->m_flNextPrimaryAttack = data.m_flNextPrimaryAttack;
		weapon->m_flNextSecondaryAttack = data.m_flNextSecondaryAttack;
		weapon->m_flTimeWeaponIdle = data.m_flTimeWeaponIdle;
		weapon->m_fInReload = data.m_fInReload;
		weapon->m_fInSpecialReload = data.m_fInSpecialReload;
		weapon->m_iWeaponState = data.m_iWeaponState;
		weapon->m_flStartThrow = data.fuser2;
		weapon->m_flReleaseThrow = data.fuser3;
		weapon->m_iSwing = data.iuser1;
		weapon->m_iShotsFired = data.m_fInZoom;
		weapon->m_flLastFire = data.m_fAimedDamage;
	}
}

void StoreWeapons(local_state_t *to, double seconds)
{
	for (int i = 0; i < MAX_WEAPONS; ++i)
	{
		weapon_data_t &data = to->weapondata[i];
		const CBasePlayerWeapon *const weapon = g_pWpns[i];
		if (weapon == nullptr)
		{
			// A slot without a weapon is zeroed, so the after-state keeps nothing in it.
			memset(&data, 0, sizeof(data));
			continue;
		}
		data.m_iClip = weapon->m_iClip;
		data.m_fInReload = weapon->m_fInReload;
		data.m_fInSpecialReload = weapon->m_fInSpecialReload;
		data.m_iWeaponState = weapon->m_iWeaponState;
		data.fuser2 = weapon->m_flStartThrow;
		data.fuser3 = weapon->m_flReleaseThrow;
		data.iuser1 = weapon->m_iSwing;
		data.m_fAimedDamage = weapon->m_flLastFire;
		data.m_fInZoom = weapon->m_iShotsFired;

		// The primary-attack timer may fall to -1, while the other weapon timers stop just below
		// zero.
		data.m_flNextPrimaryAttack = Advanced(weapon->m_flNextPrimaryAttack, seconds, -1.0f);
		data.m_flNextSecondaryAttack = Advanced(weapon->m_flNextSecondaryAttack, seconds, -0.001f);
		data.m_flTimeWeaponIdle = Advanced(weapon->m_flTimeWeaponIdle, seconds, -0.001f);
		data.m_flNextReload = Advanced(weapon->m_flNextReload, seconds, -0.001f);
		// This advances the record's own value, which no weapon field writes.
		data.m_fNextAimBonus = Advanced(data.m_fNextAimBonus, seconds, -1.0f);
		// A pump time of exactly -9999 is kept as it is; any other value counts down.
		if (data.m_flPumpTime != -9999.0f)
			data.m_flPumpTime = Advanced(data.m_flPumpTime, seconds, -1.0f);
	}
}

// The player's entity variables, ammunition and flags from the state before the command.
void LoadPlayer(const local_state_t *from, const usercmd_t *cmd, unsigned int random_seed)
{
	const clientdata_t &client = from->client;
	entvars_t *const pev = player.pev;

	player.random_seed = static_cast<int>(random_seed);
	player.m_afButtonLast = from->playerstate.oldbuttons;
	// Example: old buttons 0b01 and new buttons 0b10 give pressed 0b10 and released 0b01.
	player.m_afButtonPressed = cmd->buttons & ~from->playerstate.oldbuttons;
	player.m_afButtonReleased = from->playerstate.oldbuttons & ~cmd->buttons;

	Copy(pev->v_angle, cmd->viewangles);
	Copy(pev->origin, client.origin);
	Copy(pev->velocity, client.velocity);
	Copy(pev->punchangle, client.punchangle);
	pev->deadflag = client.deadflag;
	pev->maxspeed = client.maxspeed;
	pev->waterlevel = client.waterlevel;
	pev->weaponanim = client.weaponanim;
	pev->fov = client.fov;
	pev->viewmodel = client.viewmodel;
	pev->flags = client.flags;
	pev->button = cmd->buttons;
	player.m_flNextAttack = client.m_flNextAttack;

	// Copies flags, velocity, speed and water level into globals that the weapon code reads.
	g_iPlayerFlags = client.flags;
	Copy(g_vPlayerVelocity, client.velocity);
	g_flPlayerSpeed = Vector(client.velocity).Length();
	g_iWaterLevel = client.waterlevel;

	// Four counts use the named ammo fields. The other six are truncated from the float components
	// of vuser2 and vuser3, and StorePlayer writes the same mapping back.
	player.ammo_buckshot = client.ammo_shells;
	player.ammo_9mm = client.ammo_nails;
	player.ammo_556nato = client.ammo_cells;
	player.ammo_556natobox = client.ammo_rockets;
	player.ammo_762nato = Q_TruncateToInt(client.vuser2[0]);
	player.ammo_45acp = Q_TruncateToInt(client.vuser2[1]);
	player.ammo_50ae = Q_TruncateToInt(client.vuser2[2]);
	player.ammo_338mag = Q_TruncateToInt(client.vuser3[0]);
	player.ammo_57mm = Q_TruncateToInt(client.vuser3[1]);
	player.ammo_357sig = Q_TruncateToInt(client.vuser3[2]);

	// When a local player entity exists, the angles come from it and the view angle comes from
	// v_angles, replacing the command's viewangles set above.
	if (const cl_entity_t *local = gEngfuncs.GetLocalPlayer())
	{
		Copy(pev->origin, client.origin);
		Copy(pev->angles, local->angles);
		Copy(pev->v_angle, v_angles);
	}
}

// What the player and the held weapon leave in the state after the command.
void StorePlayer(const local_state_t *from, local_state_t *to, const CBasePlayerWeapon *held)
{
	clientdata_t &client = to->client;
	const entvars_t *const pev = player.pev;

	client.fov = pev->fov;
	client.viewmodel = pev->viewmodel;
	client.weaponanim = pev->weaponanim;
	client.maxspeed = pev->maxspeed;
	Copy(client.punchangle, pev->punchangle);
	client.m_flNextAttack = player.m_flNextAttack;

	client.ammo_shells = player.ammo_buckshot;
	client.ammo_nails = player.ammo_9mm;
	client.ammo_cells = player.ammo_556nato;
	client.ammo_rockets = player.ammo_556natobox;
	client.vuser2[0] = static_cast<float>(player.ammo_762nato);
	client.vuser2[1] = static_cast<float>(player.ammo_45acp);
	client.vuser2[2] = static_cast<float>(player.ammo_50ae);
	client.vuser3[0] = static_cast<float>(player.ammo_338mag);
	client.vuser3[1] = static_cast<float>(player.ammo_57mm);
	client.vuser3[2] = static_cast<float>(player.ammo_357sig);
	client.iuser3 = from->client.iuser3;

	// On a final run, an animation that differs from the last one sent is restarted with force
	// set, so it plays even if unchanged elsewhere.
	if (g_runfuncs && HUD_GetWeaponAnim() != client.weaponanim)
		HUD_SendWeaponAnim(client.weaponanim, client.m_iId, 2, 1);

	// vuser4 carries the ammunition type and count. A type outside the table is sent as -1 with a
	// count of 0, which HUD_WeaponsPostThink reads back as type 0.
	const int type = held->m_iPrimaryAmmoType;
	if (type < 0 || type >= MAX_AMMO_SLOTS)
	{
		client.vuser4[0] = -1.0f;
		client.vuser4[1] = 0.0f;
	}
	else
	{
		client.vuser4[0] = static_cast<float>(type);
		client.vuser4[1] = static_cast<float>(player.m_rgAmmo[type]);
	}
}

// The command's weapon choice: a weapon the state lists under that identifier, other
// than the one held, is holstered in and deployed.
void SwitchWeapon(const local_state_t *from, local_state_t *to, const usercmd_t *cmd, const CBasePlayerWeapon *held)
{
	const int select = cmd->weaponselect;
	// Identifier 0, any identifier past the table, or the no-weapons dead flag leaves the held
	// weapon in place.
	if (select == 0 || select >= MAX_WEAPONS || player.pev->deadflag == kDeadNoWeapons)
		return;
	// The before-state must carry that identifier in its own slot.
	if (from->weapondata[select].m_iId != select)
		return;
	CBasePlayerWeapon *const chosen = g_pWpns[select];
	if (chosen == nullptr || chosen == held)
		return;
	if (player.m_pActiveItem != nullptr)
		player.m_pActiveItem->Holster(0);
	// The previous active item becomes the last item, even when it was null.
	player.m_pLastItem = player.m_pActiveItem;
	player.m_pActiveItem = chosen;
	chosen->Deploy();
	// Overrides the held identifier written earlier, so the next command loads the new weapon.
	to->client.m_iId = select;
}

}  // namespace

CBasePlayer &PredictedPlayer() { return player; }

void HUD_PrepEntity(CBaseEntity *pEntity)
{
	// Past MAX_WEAPONS the entity gets no record and is neither precached nor spawned.
	if (num_ents >= MAX_WEAPONS)
		return;
	entvars_t *const record = &ev[num_ents++];
	memset(record, 0, sizeof(*record));
	pEntity->pev = record;
	pEntity->Precache();
	pEntity->Spawn();
}

void HUD_PrepEntity(CBasePlayerWeapon *pWeapon, CBasePlayer *pWeaponOwner)
{
	if (num_ents >= MAX_WEAPONS)
		return;
	HUD_PrepEntity(pWeapon);
	pWeapon->m_pPlayer = pWeaponOwner;
	ItemInfo info;
	memset(&info, 0, sizeof(info));
	pWeapon->GetItemInfo(&info);
	// An identifier outside the table leaves the weapon prepared but not registered in g_pWpns.
	if (info.iId < 0 || info.iId >= MAX_WEAPONS)
		return;
	g_pWpns[info.iId] = pWeapon;
	CBasePlayerItem::ItemInfoArray[info.iId] = info;
}

void HUD_InitClientWeapons()
{
	static bool initialized = false;
	if (initialized)
		return;
	initialized = true;

	gpGlobals = &Globals;
	Globals.time = gEngfuncs.GetClientTime();

	// Only these entries: weapon code never calls the others on the client.
	g_engfuncs.pfnPlaybackEvent = HUD_PlaybackEvent;
	g_engfuncs.pfnAlertMessage = AlertMessage;
	g_engfuncs.pfnPrecacheEvent = gEngfuncs.pfnPrecacheEvent;
	g_engfuncs.pfnRandomFloat = gEngfuncs.pfnRandomFloat;
	g_engfuncs.pfnRandomLong = gEngfuncs.pfnRandomLong;

	HUD_PrepEntity(&player);
	// In this game type only the player is prepared. g_pWpns stays null, so every weapon step
	// returns before loading anything.
	if (gHUD.m_iGameType == GAME_BMCAMP)
		return;

	CBasePlayerWeapon *const weapons[] = {&g_P228, &g_SCOUT, &g_HEGrenade, &g_XM1014, &g_C4, &g_MAC10, &g_AUG,
		&g_SmokeGrenade, &g_ELITE, &g_FiveSeven, &g_UMP45, &g_SG550, &g_Galil, &g_Famas, &g_USP, &g_GLOCK18, &g_AWP,
		&g_MP5N, &g_M249, &g_M4A1, &g_M3, &g_TMP, &g_G3SG1, &g_Flashbang, &g_DEAGLE, &g_SG552, &g_AK47, &g_Knife, &g_P90};
	for (CBasePlayerWeapon *weapon : weapons)
		HUD_PrepEntity(weapon, &player);
}

void HUD_WeaponsPostThink(local_state_t *from, local_state_t *to, usercmd_t *cmd, double time, unsigned int random_seed)
{
	HUD_InitClientWeapons();
	gpGlobals->time = static_cast<float>(time);

	const int held = from->client.m_iId;
	// Only WEAPON_P228 and the range from WEAPON_SCOUT to WEAPON_P90 can map to a weapon. Any
	// other identifier, or an unregistered slot, gives null.
	CBasePlayerWeapon *const pWeapon = held == WEAPON_P228 || (held >= WEAPON_SCOUT && held <= WEAPON_P90) ? g_pWpns[held] : nullptr;
	g_finalstate = to;

	// Death and respawn follow the health edge across final runs only. Going from 100 to 0 calls
	// Killed once, and from 0 to 100 calls Spawn once. Since lasthealth starts at 0, the first
	// final run with positive health spawns the player.
	if (g_runfuncs)
	{
		const float health = to->client.health;
		if (health <= 0 && lasthealth > 0)
			player.Killed(nullptr, 0);
		else if (health > 0 && lasthealth <= 0)
			player.Spawn();
		lasthealth = Q_TruncateToInt(health);
	}
	// With no held weapon, nothing is written into the after-state.
	if (pWeapon == nullptr)
	{
		g_finalstate = nullptr;
		return;
	}

	LoadWeapons(from);

	// The held weapon's ammunition type and count; a type outside the table counts as 0.
	const float type = from->client.vuser4[0];
	// Example: a vuser4[0] of 3.0 loads m_rgAmmo[3] from vuser4[1]. A value of -1 gives type 0 and
	// leaves the table untouched.
	int ammoType = 0;
	if (type >= 0.0f && type < static_cast<float>(MAX_AMMO_SLOTS))
	{
		ammoType = static_cast<int>(type);
		player.m_rgAmmo[ammoType] = Q_TruncateToInt(from->client.vuser4[1]);
	}
	pWeapon->m_iPrimaryAmmoType = ammoType;
	g_iWeaponFlags = pWeapon->m_iWeaponState;

	LoadPlayer(from, cmd, random_seed);

	const int flags = from->client.iuser3;
	// Bit 1 of iuser3 allows shooting, bit 2 means freeze time is not over, and bit 4 marks the
	// bomb zone.
	player.m_bCanShoot = (flags & 1) != 0;
	g_iFreezeTimeOver = (flags & 2) ? 0 : 1;
	g_bInBombZone = (flags & 4) != 0;
	g_bHoldingKnife = pWeapon->m_iId == WEAPON_KNIFE;
	g_bHoldingShield = HoldsShieldCapable(held) && (flags & 8) != 0;

	player.m_pActiveItem = pWeapon;

	// The weapon thinks only for a living player with a view model while g_iUser1 is 0. A knife
	// with a non-zero client weapon state and forward held clears the attack delay instead of
	// thinking.
	if (player.pev->deadflag != kDeadNoWeapons && !CL_IsDead() && player.pev->viewmodel != 0 && g_iUser1 == 0)
	{
		if (g_bHoldingKnife && pWeapon->m_iClientWeaponState != 0 && (player.pev->button & BUTTON_FORWARD))
			player.m_flNextAttack = 0;
		else if (player.m_flNextAttack <= 0)
			pWeapon->ItemPostFrame();
	}

	// Written before SwitchWeapon so that a switch can override it.
	to->client.m_iId = held;
	SwitchWeapon(from, to, cmd, pWeapon);
	StorePlayer(from, to, pWeapon);

	// Example: a msec of 16 gives 0.016 seconds.
	const double seconds = cmd->msec / 1000.0;
	StoreWeapons(to, seconds);
	to->client.m_flNextAttack = Advanced(to->client.m_flNextAttack, seconds, -0.001f);

	g_finalstate = nullptr;
}

void HUD_PostRunCmd(local_state_t *from, local_state_t *to, usercmd_t *cmd, int runfuncs, double time, unsigned int random_seed)
{
	g_runfuncs = runfuncs;
	HUD_WeaponsPostThink(from, to, cmd, time, random_seed);
	// The view's last field of view replaces the one StorePlayer wrote.
	to->client.fov = g_lastFOV;
}
