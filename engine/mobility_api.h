/*
 * The mobile table the engine hands the client library (HUD_MobilityInterface):
 * vibration, text input, touch buttons and native objects.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

enum
{
	MOBILITY_API_VERSION = 2
};

typedef struct mobile_engfuncs_s
{
	int version; /* MOBILITY_API_VERSION */
	void (*pfnVibrate)(float, char);
	void (*pfnEnableTextInput)(int);
	void (*pfnTouchAddClientButton)(const char *, const char *, const char *, float, float, float, float, unsigned char *, int, float, int);  /* name, texture, command, x1, y1, x2, y2 (screen fractions), 4 colour bytes, round, aspect, flags */
	void (*pfnTouchAddDefaultButton)(const char *, const char *, const char *, float, float, float, float, unsigned char *, int, float, int); /* as pfnTouchAddClientButton */
	void (*pfnTouchHideButtons)(const char *, unsigned char);
	void (*pfnTouchRemoveButton)(const char *);
	void (*pfnTouchSetClientOnly)(unsigned char);
	void (*pfnTouchResetDefaultButtons)(void);
	int (*pfnDrawScaledCharacter)(int, int, int, int, int, int, float);
	void (*pfnSys_Warn)(const char *, ...) QORV_PRINTF_LIKE(1, 2);
	void *(*pfnGetNativeObject)(const char *); /* an engine object by name, or null */
} mobile_engfuncs_t;

QORV_EXTERN_C_END

static_assert(sizeof(mobile_engfuncs_t) == 12 * sizeof(void *), "mobile_engfuncs_t has 12 slots");
static_assert(offsetof(mobile_engfuncs_t, pfnVibrate) == 1 * sizeof(void *), "mobile_engfuncs_t.pfnVibrate is slot 2");
static_assert(offsetof(mobile_engfuncs_t, pfnTouchAddClientButton) == 3 * sizeof(void *), "mobile_engfuncs_t.pfnTouchAddClientButton is slot 4");
static_assert(offsetof(mobile_engfuncs_t, pfnDrawScaledCharacter) == 9 * sizeof(void *), "mobile_engfuncs_t.pfnDrawScaledCharacter is slot 10");
static_assert(offsetof(mobile_engfuncs_t, pfnGetNativeObject) == 11 * sizeof(void *), "mobile_engfuncs_t.pfnGetNativeObject is slot 12");
