// The player movement the game server runs and the client predicts with: one call of
// PM_Move runs one user command on the record the engine hands over. The code reaches
// the engine only through that record's callbacks and keeps nothing of it between
// calls but the stuck tables, the material table and the spectator jump target.
#pragma once

#include "engine/player_move.h"

// The record of the current call.
extern playermove_t *pmove;
// 1 while the current command found a ladder.
extern int g_onladder;
extern int pm_shared_initialized;

// Where the spectator controller sends a roaming spectator: it writes the two vectors
// and raises the flag; the next command takes them once. The chase and in-eye cameras
// use the vectors when they have no target.
extern int iJumpSpectator;
extern vec3_t vJumpOrigin;
extern vec3_t vJumpAngles;

// Keeps the record, builds the stuck offsets and loads the material table.
void PM_Init(playermove_t *ppmove);
// Runs the record's command; server is 1 on the game server, 0 in the client.
void PM_Move(playermove_t *ppmove, int server);
// The material letter of a texture name, 'C' for one the table does not hold.
char PM_FindTextureType(char *name);

// The entity number of an entry of visents or physents, -1 for an index outside them.
int PM_GetVisEntInfo(int ent);
int PM_GetPhysEntInfo(int ent);
