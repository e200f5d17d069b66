/*
 * The engine's file-system table, as the renderers reach it through ref_api_t's
 * fsapi. Only the entries the libraries call are declared; the engine keeps its
 * game-folder rules behind them.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

typedef struct fs_api_s
{
	/* Non-zero when the file exists in the search path; gamedironly limits the
	 * search to the game folder. */
	int (*FileExists)(const char *filename, int gamedironly);

	/* Lets the next file operations take a path outside the search path (the
	 * screenshot saver); always switched off again after use. */
	void (*AllowDirectPaths)(qboolean enable);
} fs_api_t;

QORV_EXTERN_C_END

static_assert(sizeof(fs_api_t) == 2 * sizeof(void *), "fs_api_t has 2 slots");
static_assert(offsetof(fs_api_t, AllowDirectPaths) == 1 * sizeof(void *), "fs_api_t.AllowDirectPaths is slot 1");
