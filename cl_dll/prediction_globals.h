// What the weapon prediction step refreshes on every command for the rest of the client
// to read: the held weapon's mode, the local player's movement, the shield, the knife,
// the bomb zone, the freeze period and the shots the fire events counted. All start at
// 0 (false) at load.
#pragma once

#include "engine/basetypes.h"

extern int g_iWeaponFlags;        // WeaponState bits of the held weapon
extern int g_iPlayerFlags;        // the local player's movement flags (512 on ground, 16384 ducking)
extern float g_flPlayerSpeed;     // length of the local player's velocity
extern vec3_t g_vPlayerVelocity;  // the local player's velocity
extern int g_iWaterLevel;         // 0 dry to 3 under water
extern bool g_bHoldingShield;     // a shield with a shield-capable weapon
extern bool g_bHoldingKnife;      // the held weapon is the knife
extern bool g_bInBombZone;        // the player stands in a bomb zone
extern int g_iFreezeTimeOver;     // 1 once the round's freeze period is over
extern int g_iShotsFired;         // local shots seen by the fire events
