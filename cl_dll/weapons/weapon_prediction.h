// The client's weapon prediction: after the engine has predicted the local player's
// movement for a command, the same command is replayed on private copies of the player's
// weapons, and the result goes back into the engine's output state.
#pragma once

#include "dlls/weapons.h"
#include "engine/local_state.h"
#include "engine/usercmd.h"

// Set while the engine runs a command for the last time: only then do sounds, events,
// animations, death and respawn happen.
extern int g_runfuncs;
// The engine's output state while a weapon step runs; none outside it.
extern local_state_t *g_finalstate;
// The prepared weapon of each identifier; none for identifiers without a class.
extern CBasePlayerWeapon *g_pWpns[MAX_WEAPONS];

// The one predicted player, whatever entity index is asked for.
CBasePlayer &PredictedPlayer();

// Prepares the player and the 29 weapons on the first call; later calls return at once.
void HUD_InitClientWeapons();
// One weapon step of a command.
void HUD_WeaponsPostThink(local_state_t *from, local_state_t *to, usercmd_t *cmd, double time, unsigned int random_seed);
// Gives an object an entity-variable record, precaches and spawns it; the second form
// also registers a weapon of the owner and its item information.
void HUD_PrepEntity(CBaseEntity *pEntity);
void HUD_PrepEntity(CBasePlayerWeapon *pWeapon, CBasePlayer *pWeaponOwner);
