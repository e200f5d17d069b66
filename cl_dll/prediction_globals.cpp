/*
 * Defines the prediction globals the header declares, each starting at zero or false.
 */
#include "cl_dll/prediction_globals.h"

int g_iWeaponFlags = 0;
int g_iPlayerFlags = 0;
float g_flPlayerSpeed = 0.0f;
vec3_t g_vPlayerVelocity = {0.0f, 0.0f, 0.0f};
int g_iWaterLevel = 0;
bool g_bHoldingShield = false;
bool g_bHoldingKnife = false;
bool g_bInBombZone = false;
int g_iFreezeTimeOver = 0;
int g_iShotsFired = 0;
