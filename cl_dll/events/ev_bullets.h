// Bullets traced again on the client: through thin surfaces with decreasing power,
// leaving holes, material sounds, ricochets, sparks and drifting puffs where they hit.
#pragma once

#include "dlls/vector.h"
#include "dlls/wpn_shared/weapon_types.h"
#include "engine/player_move.h"
#include "engine/tempent.h"

void EV_DescribeBulletTypeParameters(int bulletType, int &power, float &distance);
void EV_KOVA_FireBullets(int idx, float *forward, float *right, float *up, int shots, float *source,
	float *direction, float *spread, float distance, int bulletType, int penetration);
char EV_KOVA_PlayTextureSound(int idx, pmtrace_t *trace, float *source, float *end, int bulletType, bool &isSky);
void EV_KOVA_DecalGunshot(pmtrace_t *trace, int bulletType, float scale, int r, int g, int b, bool wallPuff,
	bool sparks, char textureType, bool isSky);
void EV_KOVA_GunshotDecalTrace(pmtrace_t *trace, const char *decalName, char textureType);
const char *EV_KOVA_DamageDecal(physent_t *pe);

// A smoke puff of a kind, or null when the engine has no free temporary entity.
TEMPENTITY *EV_BMKClient_CreateSmoke(int kind, float *origin, float *direction, int speed, float scale, int r, int g,
	int b, bool wind, float *velocity, int framerate, int extraFlags);

// Temporary-entity callbacks of the puffs and corpses.
void EV_WallPuff_Wind(TEMPENTITY *te, float frametime, float currenttime);
void EV_SmokeRise(TEMPENTITY *te, float frametime, float currenttime);
void EV_HugWalls(TEMPENTITY *te, pmtrace_t *trace);
void EV_BMKClient_KillEveryRound(TEMPENTITY *te, float frametime, float currenttime);
void RemoveBody(TEMPENTITY *te, float frametime, float currenttime);
void HitBody(TEMPENTITY *te, pmtrace_t *trace);

// The player corpses the round reset ends.
constexpr int kMaxCorpses = 64;
extern TEMPENTITY *g_DeadPlayerModels[kMaxCorpses];
