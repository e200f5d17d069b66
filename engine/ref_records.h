/*
 * The engine's state blocks the renderer reads through EngineGetParm: the client
 * (clock, models, player), the host (features, clock), the world (flags, version,
 * lit water) and the overview's parameters.
 */
#pragma once

#include "engine/basetypes.h"
#include "engine/records.h"

QORV_EXTERN_C_BEGIN

enum
{
	MAX_CLIENT_MODELS = 1024 /* models[0] is unused; the world is models[1] */
};

typedef struct ref_client_s
{
	double time;    /* client clock, seconds */
	double oldtime; /* the previous frame's */
	qboolean paused;
	model_t *models[MAX_CLIENT_MODELS + 1];
	int nummodels;
	int playernum;  /* the local player's slot (entity playernum + 1) */
	int viewentity; /* the entity the view follows */
	int maxclients;
	vec3_t simorg; /* the predicted origin of the local player */
} ref_client_t;

/* Host feature bits. */
enum
{
	ENGINE_WRITE_LARGE_COORD = 0x1,
	ENGINE_QUAKE_COMPATIBLE = 0x2,
	ENGINE_LARGE_LIGHTMAPS = 0x10,
	ENGINE_LINEAR_GAMMA_SPACE = 0x100
};

typedef struct ref_host_s
{
	int features;
	double realtime;
	double frametime;
} ref_host_t;

/* World flag bits. */
enum
{
	FWORLD_WATERALPHA = 0x10 /* the map declares lightmapped water */
};

typedef struct world_static_s
{
	int flags;
	uint32_t version; /* four characters read as one little-endian number */
	float litwater_scale;
	int litwater_minlight;
} world_static_t;

struct ref_overview_s
{
	vec3_t origin;
	qboolean rotated;
	float xLeft, xRight;
	float yTop, yBottom;
	float zFar, zNear;
	float flZoom;
};

QORV_EXTERN_C_END

static_assert(sizeof(void *) != 4 || offsetof(ref_client_t, models) == 20, "ref_client_t.models on i386");
static_assert(sizeof(void *) != 4 || sizeof(ref_client_t) == 4148, "ref_client_t is 4148 bytes on i386");
static_assert(sizeof(void *) != 4 || sizeof(ref_host_t) == 20, "ref_host_t is 20 bytes on i386");
static_assert(sizeof(world_static_t) == 16, "world_static_t is 16 bytes");
static_assert(sizeof(ref_overview_t) == 44, "ref_overview_t is 44 bytes");
