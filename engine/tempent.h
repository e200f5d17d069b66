/*
 * The engine's temporary entity: a short-lived client-side entity (a shell, a smoke
 * puff, a corpse) that the engine allocates from its pool, links into its free and
 * active lists, and hands to the client's temporary-entity update every frame.
 * entity.baseline.origin holds its velocity; the flag bits are TEFLAG_*.
 */
#pragma once

#include "engine/cl_entity.h"
#include "engine/records.h"

QORV_EXTERN_C_BEGIN

/* Behaviour bits of a temporary entity (flags). */
enum
{
	TEFLAG_SINE_DRIFT = 0x1,
	TEFLAG_GRAVITY = 0x2,
	TEFLAG_ROTATE = 0x4,
	TEFLAG_HALF_GRAVITY = 0x8,
	TEFLAG_SMOKE_TRAIL = 0x10,
	TEFLAG_HIT_WORLD = 0x20,
	TEFLAG_FLICKER_LIGHT = 0x40,
	TEFLAG_FADE_OUT = 0x80,
	TEFLAG_ANIMATE = 0x100,
	TEFLAG_CORKSCREW = 0x400,
	TEFLAG_CYCLE_FRAMES = 0x800,
	TEFLAG_HIT_ALL = 0x1000,
	TEFLAG_KEEP_UNDRAWN = 0x2000,
	TEFLAG_DIE_ON_HIT = 0x4000,
	TEFLAG_FOLLOW_OWNER = 0x8000,
	TEFLAG_ANIMATE_LOOP = 0x10000,
	TEFLAG_SPARK_SHOWER = 0x20000,
	TEFLAG_NO_MODEL = 0x40000,
	TEFLAG_CUSTOM_THINK = 0x80000,
	TEFLAG_BODY = 0x100000,
	TEFLAG_LANDED = 0x200000
};

struct tempent_s
{
	int flags;
	float die; /* client time at which it ends */
	float frameMax;
	float x, y, z; /* base of the sine-wave drift */
	float fadeSpeed;
	float bounceFactor;
	int hitSound;
	void (*hitcallback)(TEMPENTITY *ent, pmtrace_t *trace);
	void (*callback)(TEMPENTITY *ent, float frametime, float currenttime);
	TEMPENTITY *next;
	int priority;
	short clientIndex; /* the owner's entity number */
	vec3_t tentOffset;
	cl_entity_t entity;
};

QORV_EXTERN_C_END

static_assert(sizeof(void *) != 4 || offsetof(TEMPENTITY, hitcallback) == 36, "TEMPENTITY.hitcallback on i386");
static_assert(sizeof(void *) != 4 || offsetof(TEMPENTITY, entity) == 68, "TEMPENTITY.entity on i386");
static_assert(sizeof(void *) != 4 || sizeof(TEMPENTITY) == 3068, "TEMPENTITY is 3068 bytes on i386");
static_assert(sizeof(void *) != 8 || offsetof(TEMPENTITY, entity) == 88, "TEMPENTITY.entity on x86_64");
