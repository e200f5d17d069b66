/*
 * The engine's event table for the client library's event handlers: sounds,
 * player traces and prediction states, event playback. Reached through the
 * engine table's pEventAPI; owned by the engine.
 */
#pragma once

#include "engine/records.h"

QORV_EXTERN_C_BEGIN

typedef struct edict_s edict_t;
typedef struct event_args_s event_args_t;

/* One played event as the engine hands it to the handler hooked for its script. */
struct event_args_s
{
	int flags;    /* playback flags of the sender */
	int entindex; /* the entity that played it */
	vec3_t origin;
	vec3_t angles;
	vec3_t velocity;
	int ducking;
	float fparam1, fparam2;
	int iparam1, iparam2;
	int bparam1, bparam2;
};

typedef struct event_api_s
{
	int version;

	/* Sounds and models. */
	void (*EV_PlaySound)(int, float *, int, const char *, float, float, int, int); /* entity, origin, channel, sample, volume, attenuation, flags, pitch */
	void (*EV_StopSound)(int, int, const char *);
	int (*EV_FindModelIndex)(const char *);

	/* The local player. */
	int (*EV_IsLocal)(int);
	int (*EV_LocalPlayerDucking)(void);
	void (*EV_LocalPlayerViewheight)(float *);
	void (*EV_LocalPlayerBounds)(int, float *, float *);

	/* Traces with prediction states. */
	int (*EV_IndexFromTrace)(pmtrace_t *);
	physent_t *(*EV_GetPhysent)(int);
	void (*EV_SetUpPlayerPrediction)(int, int);
	void (*EV_PushPMStates)(void); /* saves the movement states before a trace */
	void (*EV_PopPMStates)(void);
	void (*EV_SetSolidPlayers)(int);
	void (*EV_SetTraceHull)(int);
	void (*EV_PlayerTrace)(float *, float *, int, int, pmtrace_t *);

	/* View model and events. */
	void (*EV_WeaponAnimation)(int, int);
	unsigned short (*EV_PrecacheEvent)(int, const char *);
	void (*EV_PlaybackEvent)(int, const edict_t *, unsigned short, float, float *, float *, float, float, int, int, int, int); /* flags, invoker, event, delay, origin, angles, fparam1, fparam2, iparam1, iparam2, bparam1, bparam2 */
	const char *(*EV_TraceTexture)(int, const float *, const float *);                                                         /* texture name hit by the segment, or null */
	void (*EV_StopAllSounds)(int, int);
	void (*EV_KillEvents)(int, const char *);
} event_api_t;

QORV_EXTERN_C_END

static_assert(sizeof(event_args_t) == 72, "event_args_t is 72 bytes");
static_assert(offsetof(event_args_t, velocity) == 32, "event_args_t.velocity");
static_assert(offsetof(event_args_t, fparam1) == 48, "event_args_t.fparam1");
static_assert(offsetof(event_args_t, bparam2) == 68, "event_args_t.bparam2");
static_assert(sizeof(event_api_t) == 22 * sizeof(void *), "event_api_t has 22 slots");
static_assert(offsetof(event_api_t, EV_PlaySound) == 1 * sizeof(void *), "event_api_t.EV_PlaySound is slot 2");
static_assert(offsetof(event_api_t, EV_GetPhysent) == 9 * sizeof(void *), "event_api_t.EV_GetPhysent is slot 10");
static_assert(offsetof(event_api_t, EV_PlayerTrace) == 15 * sizeof(void *), "event_api_t.EV_PlayerTrace is slot 16");
static_assert(offsetof(event_api_t, EV_PlaybackEvent) == 18 * sizeof(void *), "event_api_t.EV_PlaybackEvent is slot 19");
static_assert(offsetof(event_api_t, EV_KillEvents) == 21 * sizeof(void *), "event_api_t.EV_KillEvents is slot 22");
