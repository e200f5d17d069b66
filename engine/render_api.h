/*
 * The render table the engine hands the client library (HUD_GetRenderInterface):
 * textures, decals, lights, texture units and a few engine services. The engine
 * owns it; the renderer fills its share with R_FillRenderAPI and leaves the
 * engine's entries as they are.
 */
#pragma once

#include "engine/image.h"
#include "engine/records.h"

QORV_EXTERN_C_BEGIN

enum
{
	CL_RENDER_INTERFACE_VERSION = 37
};

typedef struct render_api_s
{
	/* Parameters, lights and the current entity. */
	intptr_t (*RenderGetParm)(int, int); /* PARM_* parameters; an integer or a pointer */
	void (*GetDetailScaleForTexture)(int, float *, float *);
	void (*GetExtraParmsForTexture)(int, byte *, byte *, byte *, byte *); /* filled by the renderer */
	lightstyle_t *(*GetLightStyle)(int);
	dlight_t *(*GetDynamicLight)(int);
	dlight_t *(*GetEntityLight)(int);
	byte (*LightToTexGamma)(byte);
	float (*GetFrameTime)(void);               /* filled by the renderer */
	void (*R_SetCurrentEntity)(cl_entity_t *); /* filled by the renderer */
	void (*R_SetCurrentModel)(model_t *);      /* filled by the renderer */

	/* Visibility. */
	int (*R_FatPVS)(const float *, float, byte *, qboolean, qboolean);
	void (*R_StoreEfrags)(efrag_t **, int);

	/* Textures. */
	int (*GL_FindTexture)(const char *);
	const char *(*GL_TextureName)(unsigned int);
	const byte *(*GL_TextureData)(unsigned int);
	int (*GL_LoadTexture)(const char *, const byte *, size_t, int);                      /* name, file bytes or null for the file, their size, texture flags; 0 = failed */
	int (*GL_CreateTexture)(const char *, int, int, const void *, texFlags_t);           /* filled by the renderer */
	int (*GL_LoadTextureArray)(const char **, int);                                      /* filled by the renderer; names end with an empty string */
	int (*GL_CreateTextureArray)(const char *, int, int, int, const void *, texFlags_t); /* filled by the renderer */
	void (*GL_FreeTexture)(unsigned int);

	/* Decals. */
	void (*DrawSingleDecal)(decal_t *, msurface_t *);                 /* filled by the renderer */
	float *(*R_DecalSetupVerts)(decal_t *, msurface_t *, int, int *); /* filled by the renderer; vertex count through the last argument */
	void (*R_EntityRemoveDecals)(model_t *);                          /* filled by the renderer */

	/* Movies. */
	void *(*AVI_LoadVideo)(const char *, qboolean);
	int (*AVI_GetVideoInfo)(void *, int *, int *, float *);
	int (*AVI_GetVideoFrameNumber)(void *, float);
	byte *(*AVI_GetVideoFrame)(void *, int);
	void (*AVI_UploadRawFrame)(int, int, int, int, int, const byte *);
	void (*AVI_FreeVideo)(void *);
	int (*AVI_IsActive)(void *);
	void (*AVI_StreamSound)(void *, int, float, float, float);
	void (*AVI_Reserved0)(void);
	void (*AVI_Reserved1)(void);

	/* Texture units and GL state. */
	void (*GL_Bind)(int, unsigned int);            /* texture unit, texture number */
	void (*GL_SelectTexture)(int);                 /* filled by the renderer */
	void (*GL_LoadTextureMatrix)(const float *);   /* filled by the renderer; 16 floats, column-major */
	void (*GL_TexMatrixIdentity)(void);            /* filled by the renderer */
	void (*GL_CleanUpTextureUnits)(int);           /* filled by the renderer */
	void (*GL_TexGen)(unsigned int, unsigned int); /* filled by the renderer */
	void (*GL_TextureTarget)(unsigned int);        /* filled by the renderer */
	void (*GL_TexCoordArrayMode)(unsigned int);    /* filled by the renderer */
	void *(*GL_GetProcAddress)(const char *);      /* filled by the renderer */
	void (*GL_UpdateTexSize)(int, int, int, int);  /* filled by the renderer */
	void (*GL_Reserved0)(void);
	void (*GL_Reserved1)(void);

	/* Effects, lighting and studio textures. */
	void (*GL_DrawParticles)(const ref_viewpass_t *, qboolean, float); /* filled by the renderer */
	void (*EnvShot)(const float *, const char *, qboolean, int);
	int (*SPR_LoadExt)(const char *, unsigned int);
	colorVec (*LightVec)(const float *, const float *, float *, float *); /* filled by the renderer; by value */
	mstudiotex_t *(*StudioGetTexture)(cl_entity_t *);                     /* filled by the renderer */
	const ref_overview_t *(*GetOverviewParms)(void);

	/* Files and memory. */
	const char *(*GetFileByIndex)(int);
	int (*pfnSaveFile)(const char *, const void *, int);
	void (*R_Reserved0)(void);
	void *(*pfnMemAlloc)(size_t, const char *, int);
	void (*pfnMemFree)(void *, const char *, int);
	char **(*pfnGetFilesList)(const char *, int *, int);
	unsigned int (*pfnFileBufferCRC32)(const void *, int);
	int (*COM_CompareFileTime)(const char *, const char *, int *);

	/* Engine services. */
	void (*Host_Error)(const char *, ...) QORV_PRINTF_LIKE(1, 2); /* fatal error; may return */
	void *(*pfnGetModel)(int);
	float (*pfnTime)(void);
	void (*Cvar_Set)(const char *, const char *);
	void (*S_FadeMusicVolume)(float);
	void (*SetRandomSeed)(int);
	void (*R_ClearAllDecals)(qboolean);
} render_api_t;

QORV_EXTERN_C_END

static_assert(sizeof(render_api_t) == 66 * sizeof(void *), "render_api_t has 66 slots");
static_assert(offsetof(render_api_t, RenderGetParm) == 0 * sizeof(void *), "render_api_t.RenderGetParm is slot 1");
static_assert(offsetof(render_api_t, GL_CreateTexture) == 16 * sizeof(void *), "render_api_t.GL_CreateTexture is slot 17");
static_assert(offsetof(render_api_t, GL_FreeTexture) == 19 * sizeof(void *), "render_api_t.GL_FreeTexture is slot 20");
static_assert(offsetof(render_api_t, AVI_LoadVideo) == 23 * sizeof(void *), "render_api_t.AVI_LoadVideo is slot 24");
static_assert(offsetof(render_api_t, GL_Bind) == 33 * sizeof(void *), "render_api_t.GL_Bind is slot 34");
static_assert(offsetof(render_api_t, GL_DrawParticles) == 45 * sizeof(void *), "render_api_t.GL_DrawParticles is slot 46");
static_assert(offsetof(render_api_t, LightVec) == 48 * sizeof(void *), "render_api_t.LightVec is slot 49");
static_assert(offsetof(render_api_t, Host_Error) == 59 * sizeof(void *), "render_api_t.Host_Error is slot 60");
static_assert(offsetof(render_api_t, R_ClearAllDecals) == 65 * sizeof(void *), "render_api_t.R_ClearAllDecals is slot 66");
