/*
 * The engine's demo table for the client library. Reached through the engine
 * table's pDemoAPI; owned by the engine.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

typedef struct demo_api_s
{
	int (*IsRecording)(void);
	int (*IsPlayingback)(void);
	int (*IsTimeDemo)(void);
	void (*WriteBuffer)(int, unsigned char *); /* size and bytes of a client record for the demo being recorded */
} demo_api_t;

QORV_EXTERN_C_END

static_assert(sizeof(demo_api_t) == 4 * sizeof(void *), "demo_api_t has 4 slots");
static_assert(offsetof(demo_api_t, IsRecording) == 0 * sizeof(void *), "demo_api_t.IsRecording is slot 1");
static_assert(offsetof(demo_api_t, WriteBuffer) == 3 * sizeof(void *), "demo_api_t.WriteBuffer is slot 4");
