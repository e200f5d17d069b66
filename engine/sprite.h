/*
 * A loaded sprite as the engine keeps it in model_t.cache.data of a model of kind
 * mod_sprite: the header, one frame description per frame and the frames, each with
 * the texture that holds its picture.
 */
#pragma once

#include "engine/basetypes.h"
#include "engine/model.h"

QORV_EXTERN_C_BEGIN

/* Orientation of the sprite's quad. */
typedef enum
{
	SPR_FWD_PARALLEL_UPRIGHT = 0,
	SPR_FACING_UPRIGHT = 1,
	SPR_FWD_PARALLEL = 2,
	SPR_ORIENTED = 3,
	SPR_FWD_PARALLEL_ORIENTED = 4
} sprite_orientation_t;

/* How the sprite's texels are drawn. */
typedef enum
{
	SPR_NORMAL = 0,
	SPR_ADDITIVE = 1,
	SPR_INDEXALPHA = 2,
	SPR_ALPHTEST = 3
} sprite_texformat_t;

typedef enum
{
	SPR_CULL_FRONT = 0,
	SPR_CULL_NONE = 1
} sprite_facecull_t;

typedef enum
{
	SPR_SINGLE = 0,
	SPR_GROUP = 1,
	SPR_ANGLED = 2 /* a group of 8 frames, one per 45 degrees of view direction */
} spriteframetype_t;

/* A group of frames: cumulative end times in seconds, and the frames. */
typedef struct mspritegroup_s
{
	int numframes;
	float *intervals;
	mspriteframe_t *frames[1]; /* numframes of them */
} mspritegroup_t;

typedef struct mspriteframedesc_s
{
	spriteframetype_t type;
	void *frameptr; /* mspriteframe_t for SPR_SINGLE, mspritegroup_t otherwise */
} mspriteframedesc_t;

typedef struct msprite_s
{
	short type;      /* sprite_orientation_t */
	short texFormat; /* sprite_texformat_t */
	int maxwidth;
	int maxheight;
	int numframes;
	int radius;
	int facecull; /* sprite_facecull_t */
	int synctype;
	mspriteframedesc_t frames[1]; /* numframes of them */
} msprite_t;

QORV_EXTERN_C_END

static_assert(sizeof(mspriteframe_t) == 28, "mspriteframe_t is 28 bytes");
static_assert(offsetof(msprite_t, numframes) == 12, "msprite_t.numframes");
static_assert(sizeof(void *) != 4 || sizeof(msprite_t) == 36, "msprite_t is 36 bytes on i386");
static_assert(sizeof(void *) != 4 || sizeof(mspriteframedesc_t) == 8, "mspriteframedesc_t is 8 bytes on i386");
