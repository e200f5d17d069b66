/*
 * The renderer interface: what the engine and a renderer library exchange.
 *
 * The engine loads a renderer and calls its one export,
 *   int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);
 * with REF_API_VERSION. A renderer offered another version returns 0 and touches
 * nothing; otherwise it fills all 78 slots of funcs, copies the 104 slots of
 * engfuncs into a private table (every later engine call goes through the copy),
 * may keep the globals pointer, and returns REF_API_VERSION. Then the engine
 * calls R_Init.
 *
 * Where a call's contract fixes only what an argument means, its type follows
 * these rules. Coordinates, sizes on screen, scales and gamma are float
 * (R_Set2DOffset's offset, R_DrawStretchPic's rectangle and texture corners,
 * FillRGBA's rectangle, GL_ProcessTexture's gamma, R_SetDisplayTransform's
 * scales); the engine's clock (pfnTime) is double, like the frame and particle
 * times. Texture numbers, counts, sizes in texels, kinds, modes and flags are
 * int; texture numbers are unsigned where the client's render table has the
 * same call unsigned (GL_TextureName, GL_TextureData, GL_FreeTexture, GL_Bind,
 * R_GetTextureOriginalBuffer, R_OverrideTextureSourceSize). FillRGBA's colour
 * is four bytes; buffer sizes are size_t; true/false answers are qboolean; the
 * sky set-up takes a pointer to six texture numbers; R_DecalShoot, the two
 * table fillers and GL_RenderFrame return nothing.
 */
#pragma once

#include "engine/basetypes.h"
#include "engine/cvar.h"
#include "engine/fs_api.h"
#include "engine/image.h"
#include "engine/records.h"
#include "engine/triangleapi.h"
#include "engine/view_pass.h"

QORV_EXTERN_C_BEGIN

enum
{
	REF_API_VERSION = 20
};

typedef struct ref_interface_s ref_interface_t;
typedef struct ref_api_s ref_api_t;
typedef struct ref_globals_s ref_globals_t;
typedef struct render_api_s render_api_t;
typedef struct render_interface_s render_interface_t;
typedef struct engine_studio_api_s engine_studio_api_t;
typedef struct r_studio_interface_s r_studio_interface_t;
typedef struct decallist_s decallist_t;

typedef int (*REFAPI)(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

/* Which kind of video context R_Init_Video creates. */
typedef enum
{
	REF_SOFTWARE = 0,
	REF_GL = 1,
	REF_D3D = 2
} ref_graphic_apis_t;

/* GL context kinds (RefGetParm PARM_GL_CONTEXT_TYPE). */
typedef enum
{
	CONTEXT_TYPE_GL = 0,
	CONTEXT_TYPE_GLES_1_X = 1,
	CONTEXT_TYPE_GLES_2_X = 2,
	CONTEXT_TYPE_GL_CORE = 3,
	CONTEXT_TYPE_SOFTWARE = 4
} gl_context_type_t;

/* GL ES wrappers (RefGetParm PARM_GLES_WRAPPER). */
typedef enum
{
	GLES_WRAPPER_NONE = 0,
	GLES_WRAPPER_NANOGL = 1,
	GLES_WRAPPER_WES = 2,
	GLES_WRAPPER_GL4ES = 3
} gles_wrapper_t;

typedef enum
{
	WINDOW_MODE_WINDOWED = 0,
	WINDOW_MODE_FULLSCREEN = 1,
	WINDOW_MODE_BORDERLESS = 2
} window_mode_t;

typedef enum
{
	REF_ROTATE_NONE = 0,
	REF_ROTATE_CW = 1,
	REF_ROTATE_UD = 2,
	REF_ROTATE_CCW = 3
} ref_screen_rotation_t;

/* Context attributes of GL_SetAttribute and GL_GetAttribute. */
typedef enum
{
	REF_GL_RED_SIZE = 0,
	REF_GL_GREEN_SIZE = 1,
	REF_GL_BLUE_SIZE = 2,
	REF_GL_ALPHA_SIZE = 3,
	REF_GL_DOUBLEBUFFER = 4,
	REF_GL_DEPTH_SIZE = 5,
	REF_GL_STENCIL_SIZE = 6,
	REF_GL_MULTISAMPLEBUFFERS = 7,
	REF_GL_MULTISAMPLESAMPLES = 8,
	REF_GL_ACCELERATED_VISUAL = 9,
	REF_GL_CONTEXT_MAJOR_VERSION = 10,
	REF_GL_CONTEXT_MINOR_VERSION = 11,
	REF_GL_CONTEXT_EGL = 12,
	REF_GL_CONTEXT_FLAGS = 13,
	REF_GL_CONTEXT_PROFILE_MASK = 14,
	REF_GL_SHARE_WITH_CURRENT_CONTEXT = 15,
	REF_GL_FRAMEBUFFER_SRGB_CAPABLE = 16,
	REF_GL_CONTEXT_RELEASE_BEHAVIOR = 17,
	REF_GL_CONTEXT_RESET_NOTIFICATION = 18,
	REF_GL_CONTEXT_NO_ERROR = 19
} ref_gl_attr_t;

/* Values of REF_GL_CONTEXT_PROFILE_MASK. */
enum
{
	REF_GL_CONTEXT_PROFILE_CORE = 0x1,
	REF_GL_CONTEXT_PROFILE_COMPATIBILITY = 0x2,
	REF_GL_CONTEXT_PROFILE_ES = 0x4
};

/* Bits of REF_GL_CONTEXT_FLAGS. */
enum
{
	REF_GL_CONTEXT_DEBUG_FLAG = 0x1,
	REF_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG = 0x2,
	REF_GL_CONTEXT_ROBUST_ACCESS_FLAG = 0x4,
	REF_GL_CONTEXT_RESET_ISOLATION_FLAG = 0x8
};

/* Safe-mode levels of GL_SetupAttributes: the engine raises the level after
 * every failed attempt to create a context. */
typedef enum
{
	SAFE_NO = 0,
	SAFE_NOMSAA = 1,
	SAFE_NOACC = 2,
	SAFE_NOSTENCIL = 3,
	SAFE_NOALPHA = 4,
	SAFE_NODEPTH = 5,
	SAFE_NOCOLOR = 6,
	SAFE_DONTCARE = 7,
	SAFE_LAST = 8
} ref_safegl_context_t;

/* Parameters of EngineGetParm (negative: the engine's) and RefGetParm
 * (positive: the renderer's; any number the renderer does not answer is
 * passed on to EngineGetParm). */
enum
{
	/* Answered by the renderer; "texture" parameters take a texture number. */
	PARM_TEX_WIDTH = 1,
	PARM_TEX_HEIGHT = 2,
	PARM_TEX_SRC_WIDTH = 3,
	PARM_TEX_SRC_HEIGHT = 4,
	PARM_TEX_SKYBOX = 5, /* sky side 0..5 */
	PARM_TEX_SKYTEXNUM = 6,
	PARM_TEX_LIGHTMAP = 7, /* lightmap page, clamped to 0..255 */
	PARM_TEX_TARGET = 8,
	PARM_TEX_TEXNUM = 9, /* GL name */
	PARM_TEX_FLAGS = 10,
	PARM_TEX_DEPTH = 11,
	PARM_TEX_GLFORMAT = 13,
	PARM_TEX_ENCODE = 14,
	PARM_TEX_MIPCOUNT = 15,
	PARM_ACTIVE_TMU = 27,
	PARM_LIGHTSTYLEVALUE = 28, /* style clamped to 0..255 */
	PARM_MAX_IMAGE_UNITS = 29,
	PARM_REBUILD_GAMMA = 31,
	PARM_GL_CONTEXT_TYPE = 34, /* gl_context_type_t */
	PARM_GLES_WRAPPER = 35,    /* gles_wrapper_t */
	PARM_STENCIL_ACTIVE = 36,
	PARM_TEX_MEMORY = 38, /* bytes of texture storage */

	/* The engine's. */
	PARM_LIGHTMAPS_REBUILDABLE = 30, /* non-zero: lightmaps may be rebuilt now */
	PARM_DEV_OVERVIEW = -1,
	PARM_THIRDPERSON = -2,
	PARM_QUAKE_COMPATIBLE = -3,
	PARM_GET_CLIENT_PTR = -4,
	PARM_GET_HOST_PTR = -5,
	PARM_CONNSTATE = -6, /* connstate_t */
	PARM_PLAYING_DEMO = -7,
	PARM_WATER_LEVEL = -8,
	PARM_GET_WORLD_PTR = -9,
	PARM_LOCAL_HEALTH = -10,
	PARM_SINGLEPLAYER_GAME = -11,
	PARM_NUMENTITIES = -12,
	PARM_GET_MOVEVARS_PTR = -13,
	PARM_GET_PALETTE_PTR = -14,
	PARM_GET_VIEWENT_PTR = -15,
	PARM_GET_TEXGAMMATABLE_PTR = -16,
	PARM_GET_LIGHTGAMMATABLE_PTR = -17,
	PARM_GET_SCREENGAMMATABLE_PTR = -18,
	PARM_GET_LINEARGAMMATABLE_PTR = -19,
	PARM_GET_LIGHTSTYLES_PTR = -20,
	PARM_GET_DLIGHTS_PTR = -21,
	PARM_GET_ELIGHTS_PTR = -22,

	/* Answered by the renderer although negative. */
	PARM_GET_STUDIO_HDR = -23,  /* header of the studio model being drawn */
	PARM_TEX_FILTERING = -65536 /* 1 linear, 0 nearest filtering of a texture */
};

/* Connection states (PARM_CONNSTATE). */
typedef enum
{
	ca_disconnected = 0,
	ca_connecting = 1,
	ca_connected = 2,
	ca_validate = 3,
	ca_active = 4,
	ca_cinematic = 5
} connstate_t;

/* The engine's colour remapping of one entity (CL_GetRemapInfoForEntity); our own
 * layout: the remapped texture per skin of an alias model, and the remapped copies of a
 * studio model's texture records. */
struct remap_info_s
{
	unsigned short textures[32];       /* 0 = none */
	struct mstudiotexture_s *ptexture; /* null = none */
	int topcolor, bottomcolor;
	model_t *model;
};

/* Sprites of GetDefaultSprite. */
typedef enum
{
	REF_DOT_SPRITE = 0,
	REF_CHROME_SPRITE = 1 /* our own number */
} ref_defaultsprite_t;

/* Kinds of R_AddEntity's second argument. */
enum
{
	ET_TEMPENTITY = 2,
	ET_BEAM = 3,
	ET_CLIENT = 4 /* client-side entity */
};

/* Memory pool handle of the _Mem_ slots; 0 = none. */
typedef uintptr_t poolhandle_t;

/* The engine's globals block; the engine keeps it current, a renderer reads it
 * through the pointer given to GetRefAPI. */
struct ref_globals_s
{
	qboolean developer;
	int width, height; /* window size in pixels */
	window_mode_t window_mode;
	qboolean wideScreen;
	vec3_t vieworg;
	vec3_t viewangles;           /* pitch, yaw, roll in degrees */
	sortedface_t *draw_surfaces; /* sorted faces of the world */
	int max_surfaces;
	int visbytes;
	int desktopBitsPixel;
	float scale_x, scale_y;
};

/* Studio state of a model decal; written by the client. */
typedef struct modelstate_s
{
	short sequence;
	short frame;
	byte blending[2];
	byte controller[4];
	byte poseparam[16];
	byte body;
	byte skin;
	short scale;
} modelstate_t;

/* One decal of the save list that R_CreateDecalList writes, so that the engine
 * can shoot the same decals again when the game is loaded. */
struct decallist_s
{
	vec3_t position; /* entity space when flags has 0x80 */
	char name[64];   /* base name of the decal texture */
	short entityIndex;
	byte depth; /* place in its surface's list, modulo 256 */
	byte flags; /* low 8 bits of the decal flags */
	float scale;
	vec3_t impactPlaneNormal;
	modelstate_t studio_state; /* studio-model decals only */
};

/* The client's draw hooks, which the engine passes on to the renderer through
 * drawFuncs. Every hook may be null, and then the renderer skips it. */
struct render_interface_s
{
	int (*GL_RenderFrame)(const ref_viewpass_t *rvp); /* non-zero: the client drew the view itself */
	void (*GL_BuildLightmaps)(void);
	void (*GL_OrthoBounds)(const float *mins, const float *maxs);
	int (*R_CreateStudioDecalList)(decallist_t *pList, int count); /* appends after count; returns how many */
	void (*R_ClearStudioDecals)(void);
	qboolean (*R_SpeedsMessage)(char *out, size_t size); /* true: the client wrote the text */
	void (*Mod_ProcessUserData)(model_t *mod, qboolean create, const byte *buffer);
	void (*R_ProcessEntData)(qboolean allocate);
	byte *(*Mod_GetCurrentVis)(void);
	void (*R_NewMap)(void);
	void (*R_ClearScene)(void);
};

/* The renderer's table, slot 0 first. */
struct ref_interface_s
{
	/* Life cycle. */
	qboolean (*R_Init)(void); /* asks the engine for the video context; true when up */
	void (*R_Shutdown)(void);
	const char *(*R_GetConfigName)(void);
	qboolean (*R_SetDisplayTransform)(ref_screen_rotation_t rotation, int offset_x, int offset_y, float scale_x, float scale_y);

	/* GL context: the engine calls these around creating and losing it. */
	void (*GL_SetupAttributes)(int safegl); /* ref_safegl_context_t */
	void (*GL_InitExtensions)(void);
	void (*GL_ClearExtensions)(void);

	/* Frames and scenes. */
	void (*R_GammaChanged)(qboolean do_reset_gamma);
	void (*R_BeginFrame)(qboolean clearScene);
	void (*R_RenderScene)(void);
	void (*R_EndFrame)(void); /* presents the picture */
	void (*R_PushScene)(void);
	void (*R_PopScene)(void);
	void (*GL_BackendStartFrame)(void);
	void (*GL_BackendEndFrame)(void);
	void (*R_ClearScreen)(void);
	void (*R_AllowFog)(qboolean allowed);
	void (*GL_SetRenderMode)(int mode);                  /* kRender* */
	qboolean (*R_AddEntity)(cl_entity_t *ent, int kind); /* kind ET_*; false = refused */
	void (*R_ProcessEntData)(qboolean allocate, cl_entity_t *entities, int max_entities);

	/* Textures and sky. */
	void (*R_ShowTextures)(void);
	const byte *(*R_GetTextureOriginalBuffer)(unsigned int texnum); /* kept source pixels or null */
	int (*GL_LoadTextureFromBuffer)(const char *name, rgbdata_t *pic, texFlags_t flags, qboolean update);
	void (*GL_ProcessTexture)(int texnum, float gamma, int topColor, int bottomColor);
	void (*R_SetupSky)(int *skyboxTextures); /* six texture numbers; null = none */

	/* 2D. */
	void (*R_Set2DMode)(qboolean enable);
	void (*R_Set2DOffset)(float x, float y);
	void (*R_DrawStretchPic)(float x, float y, float w, float h, float s1, float t1, float s2, float t2, int texnum);
	void (*FillRGBA)(int rendermode, float x, float y, float w, float h, byte r, byte g, byte b, byte a);
	int (*WorldToScreen)(const vec3_t world, vec3_t screen); /* 1 when behind the viewer */

	/* Screenshots. */
	qboolean (*VID_ScreenShot)(const char *filename, int shot_type);
	qboolean (*VID_CubemapShot)(const char *base, int size, const float *vieworg, qboolean skyshot); /* vieworg may be null */

	/* Light and decals. */
	colorVec (*R_LightPoint)(const vec3_t point);
	void (*R_DecalShoot)(int textureIndex, int entityIndex, int modelIndex, vec3_t pos, int flags, float scale);
	void (*R_DecalRemoveAll)(int texture);        /* 0 = every texture */
	int (*R_CreateDecalList)(decallist_t *pList); /* entries written */
	void (*R_ClearAllDecals)(qboolean includePermanent);

	/* Studio models. */
	float (*R_StudioEstimateFrame)(cl_entity_t *e, mstudioseqdesc_t *pseqdesc, double time);
	void (*R_StudioLerpMovement)(cl_entity_t *e, double time, vec3_t origin, vec3_t angles);
	int (*R_StudioFillAPI)(engine_studio_api_t *api, r_studio_interface_t *draw); /* fills the renderer's slots */
	void (*R_StudioSetDrawInterface)(r_studio_interface_t *draw);                 /* kept, not copied */

	/* Map data. */
	void (*R_SetSkyCloudsTextures)(int solidskyTexture, int alphaskyTexture);
	void (*GL_SubdivideSurface)(model_t *mod, msurface_t *fa);
	void (*CL_RunLightStyles)(lightstyle_t *ls); /* 256 styles */
	qboolean (*Mod_ProcessRenderData)(model_t *mod, qboolean create, const byte *buffer, size_t buffersize);
	void (*Mod_StudioLoadTextures)(model_t *mod, studiohdr_t *header);

	/* Effects. */
	void (*CL_DrawParticles)(double frametime, particle_t *particles, float partsize);
	void (*CL_DrawTracers)(double frametime, particle_t *tracers);
	void (*CL_DrawBeams)(int fTrans, BEAM *beams);

	/* Parameters and textures by number. */
	intptr_t (*RefGetParm)(int parm, int arg);                                     /* PARM_*; an integer or a pointer */
	void (*R_GetDetailScaleForTexture)(int texture, float *xScale, float *yScale); /* writes through non-null pointers */
	void (*R_SetDetailScaleForTexture)(int texture, float xScale, float yScale);
	int (*GL_CreateTexture)(const char *name, int width, int height, const void *buffer, texFlags_t flags);
	int (*GL_FindTexture)(const char *name); /* 0 = none */
	const char *(*GL_TextureName)(unsigned int texnum);
	const byte *(*GL_TextureData)(unsigned int texnum);                                  /* kept source pixels or null */
	int (*GL_LoadTexture)(const char *name, const byte *buffer, size_t size, int flags); /* buffer null = from the file */
	void (*GL_FreeTexture)(unsigned int texnum);
	void (*R_OverrideTextureSourceSize)(unsigned int texnum, unsigned int srcWidth, unsigned int srcHeight);
	void (*GL_UpdateTexture)(int texnum, int cols, int rows, int width, int height, const byte *buffer, pixformat_t kind);
	void (*GL_Bind)(int tmu, unsigned int texnum);

	/* Views. */
	void (*GL_RenderFrame)(const ref_viewpass_t *rvp);
	void (*GL_OrthoBounds)(const float *mins, const float *maxs);
	qboolean (*R_SpeedsMessage)(char *out, size_t size);
	byte *(*Mod_GetCurrentVis)(void);
	void (*R_NewMap)(void);
	void (*R_ClearScene)(void);

	/* Triangle drawing for the engine. */
	void (*TriRenderMode)(int mode);
	void (*Begin)(int primitiveCode);
	void (*End)(void);
	void (*Color4f)(float r, float g, float b, float a);
	void (*Color4ub)(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
	void (*Vertex3fv)(float *worldPnt);
	void (*Vertex3f)(float x, float y, float z);
	void (*CullFace)(TRICULLSTYLE style);

	/* The client-facing tables the renderer fills in part. */
	void (*R_FillRenderAPI)(render_api_t *api);
	void (*R_FillTriAPI)(triangleapi_t *api);

	void (*MGUI_SetupDrawing)(qboolean rect);
};

/* The engine's table for renderers, slot 0 first. */
struct ref_api_s
{
	intptr_t (*EngineGetParm)(int parm, int arg); /* PARM_*; an integer or a pointer */

	/* Console variables. */
	cvar_t *(*Cvar_Get)(const char *name, const char *value, int flags, const char *description);
	cvar_t *(*pfnGetCvarPointer)(const char *name); /* null when unknown */
	float (*pfnGetCvarFloat)(const char *name);
	const char *(*pfnGetCvarString)(const char *name);
	void (*Cvar_SetValue)(const char *name, float value);
	void (*Cvar_Set)(const char *name, const char *value);
	void (*Cvar_RegisterVariable)(convar_t *var);                         /* adopts a static record */
	void (*Cvar_FullSet)(const char *name, const char *value, int flags); /* replaces the flags */

	/* Console commands and the command buffer. */
	int (*Cmd_AddCommand)(const char *name, void (*function)(void), const char *description);
	void (*Cmd_RemoveCommand)(const char *name);
	int (*Cmd_Argc)(void);
	const char *(*Cmd_Argv)(int arg);
	const char *(*Cmd_Args)(void);
	void (*Cbuf_AddText)(const char *text);
	void (*Cbuf_InsertText)(const char *text);
	void (*Cbuf_Execute)(void);

	/* Console output; texts may carry colour codes. */
	void (*Con_Printf)(const char *fmt, ...) QORV_PRINTF_LIKE(1, 2);  /* always shown */
	void (*Con_DPrintf)(const char *fmt, ...) QORV_PRINTF_LIKE(1, 2); /* developer mode */
	void (*Con_Reportf)(const char *fmt, ...) QORV_PRINTF_LIKE(1, 2); /* developer mode and log */
	void (*Con_NPrintf)(int pos, const char *fmt, ...) QORV_PRINTF_LIKE(2, 3);
	void (*Con_NXPrintf)(con_nprint_t *info, const char *fmt, ...) QORV_PRINTF_LIKE(2, 3);
	void (*CL_CenterPrint)(const char *s, float y);
	void (*Con_DrawStringLen)(const char *pText, int *length, int *height);
	int (*Con_DrawString)(int x, int y, const char *string, const rgba_t setColor);
	void (*CL_DrawCenterPrint)(void);

	/* Scene, entities, models and the world. */
	cl_entity_t *(*R_BeamGetEntity)(int index);
	cl_entity_t *(*CL_GetWaterEntity)(const float *point); /* null when not in water */
	qboolean (*CL_AddVisibleEntity)(cl_entity_t *ent, int entityType);
	int (*Mod_SampleSizeForFace)(const msurface_t *surf); /* world units per lightmap sample */
	qboolean (*Mod_BoxVisible)(const vec3_t mins, const vec3_t maxs, const byte *visbits);
	mleaf_t *(*Mod_PointInLeaf)(const vec3_t p, mnode_t *node, model_t *mod);
	void (*R_DrawWorldHull)(void);
	void (*R_DrawModelHull)(model_t *mod);
	mstudioanim_t *(*R_StudioGetAnim)(studiohdr_t *m_pStudioHeader, model_t *m_pSubModel, mstudioseqdesc_t *pseqdesc);
	void (*pfnStudioEvent)(const mstudioevent_t *event, const cl_entity_t *entity);
	void (*CL_DrawEFX)(float time, qboolean fTrans);
	void (*CL_ThinkParticle)(double frametime, particle_t *p);
	void (*R_FreeDeadParticles)(particle_t **ppparticles);
	particle_t *(*CL_AllocParticleFast)(void); /* null when none is free */
	dlight_t *(*CL_AllocElight)(int key);
	model_t *(*GetDefaultSprite)(ref_defaultsprite_t spr);
	void (*R_StoreEfrags)(efrag_t **ppefrag, int framecount);
	model_t *(*Mod_ForName)(const char *name, qboolean crash, qboolean trackCRC);
	void *(*Mod_Extradata)(int type, model_t *mod); /* type: the model kind */
	qboolean (*CL_EntitySetRemapColors)(cl_entity_t *e, model_t *mod, int top, int bottom);
	remap_info_t *(*CL_GetRemapInfoForEntity)(cl_entity_t *e);

	/* Client update, fatal errors, random numbers, screen and player queries,
	 * model cache. */
	void (*CL_ExtraUpdate)(void);
	void (*Host_Error)(const char *fmt, ...) QORV_PRINTF_LIKE(1, 2); /* may return; the caller continues */
	void (*COM_SetRandomSeed)(int lSeed);
	float (*COM_RandomFloat)(float rmin, float rmax);
	int (*COM_RandomLong)(int rmin, int rmax); /* inclusive */
	screenfade_t *(*GetScreenFade)(void);
	void (*CL_GetScreenInfo)(int *width, int *height);
	void (*SetLocalLightLevel)(int level);  /* 0..255 */
	int (*Sys_CheckParm)(const char *flag); /* position on the command line, 0 = absent */
	player_info_t *(*pfnPlayerInfo)(int index);
	entity_state_t *(*pfnGetPlayerState)(int index);
	void *(*Mod_CacheCheck)(cache_user_t *c);
	void (*Mod_LoadCacheFile)(const char *path, cache_user_t *cu);
	void *(*Mod_Calloc)(int number, size_t size);

	/* Memory pools; file and line name the caller. */
	poolhandle_t (*_Mem_AllocPool)(const char *name, int flags, const char *filename, int fileline);
	void (*_Mem_FreePool)(poolhandle_t *poolptr, const char *filename, int fileline); /* clears the handle */
	void *(*_Mem_Alloc)(poolhandle_t poolptr, size_t size, qboolean clear, const char *filename, int fileline);
	void *(*_Mem_Realloc)(poolhandle_t poolptr, void *memptr, size_t size, qboolean clear, const char *filename, int fileline);
	void (*_Mem_Free)(void *data, const char *filename, int fileline);

	/* Libraries. */
	void *(*COM_LoadLibrary)(const char *name, int build_ordinals_table, qboolean directpath);
	void (*COM_FreeLibrary)(void *handle);
	void *(*COM_GetProcAddress)(void *handle, const char *name);

	/* Video context and GL look-up. */
	qboolean (*R_Init_Video)(ref_graphic_apis_t type); /* false on failure */
	void (*R_Free_Video)(void);
	int (*GL_SetAttribute)(int attr, int value); /* ref_gl_attr_t */
	int (*GL_GetAttribute)(int attr, int *value);
	void *(*GL_GetProcAddress)(const char *name); /* null when unknown */
	void (*GL_SwapBuffers)(void);

	/* Software frame buffer. */
	qboolean (*SW_CreateBuffer)(int width, int height, unsigned int *stride, unsigned int *bpp, unsigned int *r, unsigned int *g, unsigned int *b);
	void *(*SW_LockBuffer)(void);
	void (*SW_UnlockBuffer)(void);

	/* More scene and trace services. */
	int (*R_FatPVS)(const vec3_t org, float radius, byte *visbuffer, qboolean merge, qboolean fullvis);
	const ref_overview_t *(*GetOverviewParms)(void);
	double (*pfnTime)(void);              /* seconds */
	physent_t *(*EV_GetPhysent)(int idx); /* null past the last; 0 is the world */
	msurface_t *(*EV_TraceSurface)(int ground, float *vstart, float *vend);
	pmtrace_t *(*PM_TraceLine)(float *start, float *end, int flags, int usehull, int ignore_pe);
	pmtrace_t *(*EV_VisTraceLine)(float *start, float *end, int flags);
	pmtrace_t (*CL_TraceLine)(vec3_t start, vec3_t end, int flags); /* by value */

	/* Images. */
	void (*Image_AddCmdFlags)(unsigned int flags);
	void (*Image_SetForceFlags)(unsigned int flags); /* IL_* */
	void (*Image_ClearForceFlags)(void);
	qboolean (*Image_CustomPalette)(void);
	qboolean (*Image_Process)(rgbdata_t **pix, int width, int height, unsigned int flags, float bumpscale); /* may replace *pix */
	rgbdata_t *(*FS_LoadImage)(const char *filename, const byte *buffer, size_t size);                      /* buffer null = from the file */
	qboolean (*FS_SaveImage)(const char *filename, rgbdata_t *pix);
	rgbdata_t *(*FS_CopyImage)(rgbdata_t *in);
	void (*FS_FreeImage)(rgbdata_t *pack);
	void (*Image_SetMDLPointer)(byte *p);
	const pixformat_desc_t *(*Image_GetPFDesc)(int idx);
	size_t (*Image_CalcImageSize)(int type, int width, int height, int depth);

	/* The client's triangle hooks, reached through the engine. */
	void (*pfnDrawNormalTriangles)(void);
	void (*pfnDrawTransparentTriangles)(void);

	/* Data, not functions. */
	render_interface_t *drawFuncs; /* the client's draw hooks; null = none */
	fs_api_t *fsapi;

	qboolean (*R_GetWindowHandle)(void **handle, int type);
	mspriteframe_t *(*R_GetSpriteFrame)(const model_t *pModel, int frame, float yaw);
};

QORV_EXTERN_C_END

static_assert(sizeof(ref_graphic_apis_t) == 4, "ref_graphic_apis_t is 32 bits");
static_assert(sizeof(window_mode_t) == 4, "window_mode_t is 32 bits");

static_assert(sizeof(ref_interface_t) == 78 * sizeof(void *), "ref_interface_t has 78 slots");
static_assert(offsetof(ref_interface_t, R_Init) == 0, "ref_interface_t.R_Init is slot 0");
static_assert(offsetof(ref_interface_t, GL_SetupAttributes) == 4 * sizeof(void *), "ref_interface_t.GL_SetupAttributes is slot 4");
static_assert(offsetof(ref_interface_t, FillRGBA) == 28 * sizeof(void *), "ref_interface_t.FillRGBA is slot 28");
static_assert(offsetof(ref_interface_t, R_LightPoint) == 32 * sizeof(void *), "ref_interface_t.R_LightPoint is slot 32");
static_assert(offsetof(ref_interface_t, R_StudioEstimateFrame) == 37 * sizeof(void *), "ref_interface_t.R_StudioEstimateFrame is slot 37");
static_assert(offsetof(ref_interface_t, RefGetParm) == 49 * sizeof(void *), "ref_interface_t.RefGetParm is slot 49");
static_assert(offsetof(ref_interface_t, GL_FreeTexture) == 57 * sizeof(void *), "ref_interface_t.GL_FreeTexture is slot 57");
static_assert(offsetof(ref_interface_t, GL_RenderFrame) == 61 * sizeof(void *), "ref_interface_t.GL_RenderFrame is slot 61");
static_assert(offsetof(ref_interface_t, TriRenderMode) == 67 * sizeof(void *), "ref_interface_t.TriRenderMode is slot 67");
static_assert(offsetof(ref_interface_t, MGUI_SetupDrawing) == 77 * sizeof(void *), "ref_interface_t.MGUI_SetupDrawing is slot 77");

static_assert(sizeof(ref_api_t) == 104 * sizeof(void *), "ref_api_t has 104 slots");
static_assert(sizeof(void *) != 4 || sizeof(ref_api_t) == 416, "ref_api_t is 416 bytes on i386");
static_assert(offsetof(ref_api_t, Cvar_Get) == 1 * sizeof(void *), "ref_api_t.Cvar_Get is slot 1");
static_assert(offsetof(ref_api_t, Con_Printf) == 17 * sizeof(void *), "ref_api_t.Con_Printf is slot 17");
static_assert(offsetof(ref_api_t, Host_Error) == 48 * sizeof(void *), "ref_api_t.Host_Error is slot 48");
static_assert(offsetof(ref_api_t, _Mem_AllocPool) == 61 * sizeof(void *), "ref_api_t._Mem_AllocPool is slot 61");
static_assert(offsetof(ref_api_t, R_Init_Video) == 69 * sizeof(void *), "ref_api_t.R_Init_Video is slot 69");
static_assert(offsetof(ref_api_t, R_FatPVS) == 78 * sizeof(void *), "ref_api_t.R_FatPVS is slot 78");
static_assert(offsetof(ref_api_t, Image_AddCmdFlags) == 86 * sizeof(void *), "ref_api_t.Image_AddCmdFlags is slot 86");
static_assert(offsetof(ref_api_t, drawFuncs) == 100 * sizeof(void *), "ref_api_t.drawFuncs is slot 100");
static_assert(offsetof(ref_api_t, fsapi) == 101 * sizeof(void *), "ref_api_t.fsapi is slot 101");
static_assert(offsetof(ref_api_t, R_GetSpriteFrame) == 103 * sizeof(void *), "ref_api_t.R_GetSpriteFrame is slot 103");

static_assert(sizeof(modelstate_t) == 30, "modelstate_t");
static_assert(sizeof(decallist_t) == 128, "decallist_t is 128 bytes");
static_assert(offsetof(decallist_t, entityIndex) == 76, "decallist_t.entityIndex");
static_assert(offsetof(decallist_t, scale) == 80, "decallist_t.scale");
static_assert(offsetof(decallist_t, studio_state) == 96, "decallist_t.studio_state");
static_assert(sizeof(render_interface_t) == 11 * sizeof(void *), "render_interface_t has 11 hooks");

static_assert(offsetof(ref_globals_t, window_mode) == 12, "ref_globals_t.window_mode");
static_assert(offsetof(ref_globals_t, vieworg) == 20, "ref_globals_t.vieworg");
static_assert(offsetof(ref_globals_t, draw_surfaces) == (sizeof(void *) == 4 ? 44 : 48), "ref_globals_t.draw_surfaces");
static_assert(offsetof(ref_globals_t, scale_y) == offsetof(ref_globals_t, draw_surfaces) + sizeof(void *) + 16, "ref_globals_t.scale_y");
