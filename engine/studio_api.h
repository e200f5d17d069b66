/*
 * Studio model drawing between the renderer and the client library.
 *
 * The engine hands the client library engine_studio_api_t, whose engine slots
 * the engine fills and whose drawing slots the renderer fills (ref_interface_t
 * R_StudioFillAPI). The client answers with r_studio_interface_t, which the
 * engine passes back to the renderer (R_StudioSetDrawInterface); the renderer
 * then draws every studio entity through it.
 */
#pragma once

#include "engine/cvar.h"
#include "engine/records.h"

QORV_EXTERN_C_BEGIN

enum
{
	STUDIO_INTERFACE_VERSION = 1
};

/* Flags of StudioDrawModel and StudioDrawPlayer. */
enum
{
	STUDIODRAW_RENDER = 0x1, /* cull, light and draw; without it only bones and transform */
	STUDIODRAW_EVENTS = 0x2  /* attachments and client events */
};

/* The light of one studio entity, filled by the renderer's lighting slots. */
typedef struct alight_s
{
	int ambientlight; /* clip at 128 */
	int shadelight;   /* clip at 192 - ambientlight */
	vec3_t color;
	float *plightvec; /* the caller's vector that receives the light direction */
} alight_t;

typedef struct engine_studio_api_s
{
	/* Engine: memory, models and the view. */
	void *(*Mem_Calloc)(int number, size_t size);
	void *(*Cache_Check)(cache_user_t *c);
	void (*LoadCacheFile)(const char *path, cache_user_t *cu);
	model_t *(*Mod_ForName)(const char *name, int crash_if_missing);
	void *(*Mod_Extradata)(model_t *mod);
	model_t *(*GetModelByIndex)(int index);

	/* What is being drawn. */
	cl_entity_t *(*GetCurrentEntity)(void);
	player_info_t *(*PlayerInfo)(int index);
	entity_state_t *(*GetPlayerState)(int index);
	cl_entity_t *(*GetViewEntity)(void);
	void (*GetTimes)(int *framecount, double *current, double *old); /* writes through non-null pointers */
	cvar_t *(*GetCvar)(const char *name);
	void (*GetViewInfo)(float *origin, float *upv, float *rightv, float *forwardv);
	model_t *(*GetChromeSprite)(void);
	void (*GetModelCounters)(int **s, int **a); /* addresses of the studio frame counter and models drawn */
	void (*GetAliasScale)(float *x, float *y);

	/* The drawing state, read and written in place. */
	float ****(*StudioGetBoneTransform)(void);  /* address of float[128][3][4] */
	float ****(*StudioGetLightTransform)(void); /* address of float[128][3][4] */
	float ***(*StudioGetAliasTransform)(void);
	float ***(*StudioGetRotationMatrix)(void); /* address of float[3][4] */
	void (*StudioSetupModel)(int bodypart, void **ppbodypart, void **ppsubmodel);
	int (*StudioCheckBBox)(void); /* 1 = visible */

	/* Lighting and drawing. */
	void (*StudioDynamicLight)(cl_entity_t *ent, alight_t *plight);
	void (*StudioEntityLight)(alight_t *plight);
	void (*StudioSetupLighting)(alight_t *plighting);
	void (*StudioDrawPoints)(void);
	void (*StudioDrawHulls)(void);
	void (*StudioDrawAbsBBox)(void);
	void (*StudioDrawBones)(void);
	void (*StudioSetupSkin)(void *ptexturehdr, int index);
	void (*StudioSetRemapColors)(int top, int bottom);
	model_t *(*SetupPlayerModel)(int index);
	void (*StudioClientEvents)(void);
	int (*GetForceFaceFlags)(void);
	void (*SetForceFaceFlags)(int flags);
	void (*StudioSetHeader)(void *header); /* also stops colour remapping */
	void (*SetRenderModel)(model_t *model);
	void (*SetupRenderer)(int rendermode);
	void (*RestoreRenderer)(void);
	void (*SetChromeOrigin)(void);
	int (*IsHardware)(void);
	void (*GL_StudioDrawShadow)(void);
	void (*GL_SetRenderMode)(int mode);
	void (*StudioSetRenderamt)(int iRenderamt);
	void (*StudioSetCullState)(int iCull);
	void (*StudioRenderShadow)(int iSprite, float *p1, float *p2, float *p3, float *p4);
} engine_studio_api_t;

/* The client's draw interface: non-zero when the entity was handled, 0 when it
 * was culled or had no usable model. */
typedef struct r_studio_interface_s
{
	int version; /* STUDIO_INTERFACE_VERSION */
	int (*StudioDrawModel)(int flags);
	int (*StudioDrawPlayer)(int flags, entity_state_t *pplayer);
} r_studio_interface_t;

QORV_EXTERN_C_END

static_assert(sizeof(engine_studio_api_t) == 46 * sizeof(void *), "engine_studio_api_t has 46 slots");
static_assert(offsetof(engine_studio_api_t, GetCurrentEntity) == 6 * sizeof(void *), "engine_studio_api_t.GetCurrentEntity is slot 7");
static_assert(offsetof(engine_studio_api_t, StudioGetBoneTransform) == 16 * sizeof(void *), "engine_studio_api_t.StudioGetBoneTransform is slot 17");
static_assert(offsetof(engine_studio_api_t, StudioSetupModel) == 20 * sizeof(void *), "engine_studio_api_t.StudioSetupModel is slot 21");
static_assert(offsetof(engine_studio_api_t, IsHardware) == 40 * sizeof(void *), "engine_studio_api_t.IsHardware is slot 41");
static_assert(offsetof(engine_studio_api_t, StudioRenderShadow) == 45 * sizeof(void *), "engine_studio_api_t.StudioRenderShadow is slot 46");

static_assert(sizeof(r_studio_interface_t) == 3 * sizeof(void *), "r_studio_interface_t has 3 entries");
static_assert(offsetof(r_studio_interface_t, StudioDrawModel) == 1 * sizeof(void *), "r_studio_interface_t.StudioDrawModel is entry 2");
static_assert(offsetof(r_studio_interface_t, StudioDrawPlayer) == 2 * sizeof(void *), "r_studio_interface_t.StudioDrawPlayer is entry 3");
