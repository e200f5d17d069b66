/*
 * The engine's effects table for the client library: particles, temporary
 * entities, beams, decals and dynamic lights. Reached through the engine table's
 * pEfxAPI; the engine owns it and keeps it valid while the client is loaded.
 */
#pragma once

#include "engine/records.h"

/* Builds the effects table: a record of function pointers the engine fills and the client library
   calls to make particles, temporary entities, beams, decals and dynamic lights. Callers reach
   each entry by its position in the record, not by name. The static asserts at the end fix the
   entry count and several slot offsets, so adding, removing or reordering an entry moves every
   later slot and fails those checks. Several entries hand back engine-owned records (particle_t,
   TEMPENTITY, BEAM, dlight_t) for the caller to adjust. */
QORV_EXTERN_C_BEGIN

typedef struct efx_api_s
{
	/* Particle and sprite effects. */
	particle_t *(*R_AllocParticle)(void (*)(particle_t *, float));
	/* R_AllocParticle above is slot 0. Each entry here is one pointer-sized slot, so this one is
	   slot 1 and the particle section ends at R_TeleportSplash, slot 46. */
	void (*R_BlobExplosion)(float *);
	void (*R_Blood)(float *, float *, int, int);
	void (*R_BloodSprite)(float *, int, int, int, float);
	void (*R_BloodStream)(float *, float *, int, int);
	void (*R_BreakModel)(float *, float *, float *, float, float, int, int, char);
	void (*R_Bubbles)(float *, float *, float, int, int, float);
	void (*R_BubbleTrail)(float *, float *, float, int, int, float);
	void (*R_BulletImpactParticles)(float *);
	void (*R_EntityParticles)(cl_entity_t *);
	void (*R_Explosion)(float *, int, float, float, int);
	void (*R_FizzEffect)(cl_entity_t *, int, int);
	void (*R_FireField)(float *, int, int, int, int, float);
	void (*R_FlickerParticles)(float *);
	void (*R_FunnelSprite)(float *, int, int);
	void (*R_Implosion)(float *, float, int, float);
	void (*R_LargeFunnel)(float *, int);
	void (*R_LavaSplash)(float *);
	void (*R_MultiGunshot)(float *, float *, float *, int, int, int *);
	void (*R_MuzzleFlash)(float *, int);
	void (*R_ParticleBox)(float *, float *, unsigned char, unsigned char, unsigned char, float);
	void (*R_ParticleBurst)(float *, int, int, float);
	void (*R_ParticleExplosion)(float *);
	void (*R_ParticleExplosion2)(float *, int, int);
	void (*R_ParticleLine)(float *, float *, unsigned char, unsigned char, unsigned char, float);
	void (*R_PlayerSprites)(int, int, int, int);
	/* The last argument is a function taking the temporary entity and a pmtrace_t. Counting from
	   slot 1 above, this entry is slot 26, which an assert pins. */
	void (*R_Projectile)(float *, float *, int, int, int, void (*)(TEMPENTITY *, pmtrace_t *));
	void (*R_RicochetSound)(float *);
	void (*R_RicochetSprite)(float *, model_t *, float, float);
	void (*R_RocketFlare)(float *);
	void (*R_RocketTrail)(float *, float *, int);
	void (*R_RunParticleEffect)(float *, float *, int, int);
	void (*R_ShowLine)(float *, float *);
	void (*R_SparkEffect)(float *, int, int, int);
	void (*R_SparkShower)(float *);
	void (*R_SparkStreaks)(float *, int, int, int);
	void (*R_Spray)(float *, float *, int, int, int, int, int);
	void (*R_Sprite_Explode)(TEMPENTITY *, float, int);
	void (*R_Sprite_Smoke)(TEMPENTITY *, float);
	void (*R_Sprite_Spray)(float *, float *, int, int, int, int);
	void (*R_Sprite_Trail)(int, float *, float *, int, int, float, float, float, int, float);
	void (*R_Sprite_WallPuff)(TEMPENTITY *, float);
	void (*R_StreakSplash)(float *, float *, int, int, float, int, int);
	void (*R_TracerEffect)(float *, float *);
	/* The last argument is a particle function without the frametime parameter that
	   R_AllocParticle's callback takes. */
	void (*R_UserTracerParticle)(float *, float *, float, int, float, unsigned char, void (*)(particle_t *));
	/* Unlike the effects around it, this entry returns the engine's particle record. */
	particle_t *(*R_TracerParticles)(float *, float *, float);
	void (*R_TeleportSplash)(float *);

	/* Temporary entities. */
	void (*R_TempSphereModel)(float *, float, float, int, int);
	/* These three entries return the temporary entity they create. The section's first entry,
	   R_TempSphereModel, is slot 47, so this one is slot 48. */
	TEMPENTITY *(*R_TempModel)(float *, float *, float *, float, int, int);
	TEMPENTITY *(*R_DefaultSprite)(float *, int, float);
	TEMPENTITY *(*R_TempSprite)(float *, float *, float, int, int, int, float, float, int);

	/* Decals. */
	int (*Draw_DecalIndex)(int); /* decal texture of a decal number */
	int (*Draw_DecalIndexFromName)(char *);
	/* Slot 53: the temporary-entity section adds 4 slots after slot 46 and the decal section 3. */
	void (*R_DecalShoot)(int, int, int, float *, int); /* texture, entity, model, position, flags */

	/* Attached temporary entities and beams. */
	void (*R_AttachTentToPlayer)(int, int, float, float);
	void (*R_KillAttachedTents)(int);
	/* The beam constructors return the engine's BEAM record. R_AttachTentToPlayer is slot 54, so
	   this is slot 56. */
	BEAM *(*R_BeamCirclePoints)(int, float *, float *, int, float, float, float, float, float, int, float, float, float, float);
	BEAM *(*R_BeamEntPoint)(int, float *, int, float, float, float, float, float, int, float, float, float, float);
	BEAM *(*R_BeamEnts)(int, int, int, float, float, float, float, float, int, float, float, float, float);
	BEAM *(*R_BeamFollow)(int, int, float, float, float, float, float, float);
	void (*R_BeamKill)(int);
	BEAM *(*R_BeamLightning)(float *, float *, int, float, float, float, float, float);
	BEAM *(*R_BeamPoints)(float *, float *, int, float, float, float, float, float, int, float, float, float, float);
	BEAM *(*R_BeamRing)(int, int, int, float, float, float, float, float, int, float, float, float, float);

	/* Lights. */
	dlight_t *(*CL_AllocDlight)(int);
	/* Takes an int key, like CL_AllocDlight in slot 64; this entry is slot 65. */
	dlight_t *(*CL_AllocElight)(int);

	/* Temporary entity allocation. */
	TEMPENTITY *(*CL_TempEntAlloc)(float *, model_t *);
	TEMPENTITY *(*CL_TempEntAllocNoModel)(float *);
	TEMPENTITY *(*CL_TempEntAllocHigh)(float *, model_t *);
	/* The name is spelled Tent. The last argument is a function of a temporary entity and two
	   floats. */
	TEMPENTITY *(*CL_TentEntAllocCustom)(float *, model_t *, int, void (*)(TEMPENTITY *, float, float));

	/* Palette. */
	void (*R_GetPackedColor)(short *, short);
	/* Maps three colour bytes to a short. */
	short (*R_LookupColor)(unsigned char, unsigned char, unsigned char);
	/* This is the last entry, slot 72, so the record holds 73 pointer slots. */
	void (*R_DecalRemoveAll)(int);
} efx_api_t;

QORV_EXTERN_C_END

static_assert(sizeof(efx_api_t) == 73 * sizeof(void *), "efx_api_t has 73 slots");
/* The 73 slots split by section as 47 + 4 + 3 + 10 + 2 + 4 + 3. Because every entry is a pointer,
   the record has no padding. */
static_assert(offsetof(efx_api_t, R_AllocParticle) == 0 * sizeof(void *), "efx_api_t.R_AllocParticle is slot 1");
static_assert(offsetof(efx_api_t, R_Projectile) == 26 * sizeof(void *), "efx_api_t.R_Projectile is slot 27");
static_assert(offsetof(efx_api_t, R_DecalShoot) == 53 * sizeof(void *), "efx_api_t.R_DecalShoot is slot 54");
static_assert(offsetof(efx_api_t, R_BeamCirclePoints) == 56 * sizeof(void *), "efx_api_t.R_BeamCirclePoints is slot 57");
/* Slot 64 is slot 54 plus the 10 entries of the attached-entity and beam section. */
static_assert(offsetof(efx_api_t, CL_AllocDlight) == 64 * sizeof(void *), "efx_api_t.CL_AllocDlight is slot 65");
static_assert(offsetof(efx_api_t, R_DecalRemoveAll) == 72 * sizeof(void *), "efx_api_t.R_DecalRemoveAll is slot 73");
