// The sounds, view-model animations, effects, decals and temporary entities the client's
// event handlers ask the engine for: each recorded with its arguments, the temporary
// entities taken from the engine's pool.
#pragma once

#include "engine/event_api.h"
#include "engine/tempent.h"

namespace host::event_effects {

// Event interface.
void PlaySound(int entity, float *origin, int channel, const char *sample, float volume, float attenuation, int flags,
               int pitch);
void StopSound(int entity, int channel, const char *sample);
int IsLocal(int player);
void WeaponAnimation(int sequence, int body);

// Effects table.
void BulletImpactParticles(float *position);
void StreakSplash(float *position, float *direction, int color, int count, float speed, int velocity_min,
                  int velocity_max);
int DecalIndexFromName(char *name);
int DecalIndex(int decal);
void DecalShoot(int texture, int entity, int model, float *position, int flags);
TEMPENTITY *TempModel(float *position, float *direction, float *angles, float life, int model, int sound_type);
TEMPENTITY *DefaultSprite(float *position, int sprite, float framerate);
TEMPENTITY *TempEntAllocNoModel(float *origin);
TEMPENTITY *TempEntAllocHigh(float *origin, model_t *model);

// Engine table.
model_t *ModelByIndex(int index);

}  // namespace host::event_effects
