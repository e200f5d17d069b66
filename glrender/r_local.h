// The renderer's shared state: the engine binding, the frame-wide records tr and RI,
// the GL capability record glConfig, the GL state cache glState, the context state
// glw_state, the console variables, and the memory wrappers. Every renderer source
// includes this header.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "engine/bsp_world.h"
#include "engine/cl_entity.h"
#include "engine/light_records.h"
#include "engine/player_move.h"
#include "engine/ref_api.h"
#include "engine/ref_records.h"
#include "engine/render_api.h"
#include "glrender/r_glfuncs.h"
#include "public/crtlib.h"
#include "public/mathlib.h"
#include "public/mathtypes.h"

// Limits of the renderer's tables.
#define MAX_TEXTURES 8192
#define MAX_LIGHTMAPS 256
#define MAX_DRAW_STACK 2
#define MAX_VISIBLE_PACKET 2048
#define MAX_DECAL_SURFS 4096
#define MAX_TEXTURE_UNITS 32
#define GL_KEEP_UNIT (-1)
#define QORV_TEXTURE0 0
#define QORV_TEXTURE1 1
#define QORV_TEXTURE2 2
#define QORV_TEXTURE3 3

// Render mode that multiplies the framebuffer by the source colour.
#define kRenderMultiply 0x1000

// Colour tags of the GL-level reports.
#define S_OPENGL_ERROR "^1OpenGL Error: ^7"
#define S_OPENGL_WARN "^3OpenGL Warning: ^7"
#define S_OPENGL_NOTE "^2OpenGL Note: ^7"

// The renderer's own memory goes through the engine's pools, with the caller's place.
#define Mem_Malloc(pool, size) gEngfuncs._Mem_Alloc(pool, size, false, __FILE__, __LINE__)
#define Mem_Calloc(pool, size) gEngfuncs._Mem_Alloc(pool, size, true, __FILE__, __LINE__)
#define Mem_Realloc(pool, ptr, size) gEngfuncs._Mem_Realloc(pool, ptr, size, true, __FILE__, __LINE__)
#define Mem_Free(mem) gEngfuncs._Mem_Free(mem, __FILE__, __LINE__)
#define Mem_AllocPool(name) gEngfuncs._Mem_AllocPool(name, 0, __FILE__, __LINE__)
#define Mem_FreePool(pool) gEngfuncs._Mem_FreePool(pool, __FILE__, __LINE__)

// A failed internal check goes to the engine's fatal-error slot, which may return.
#define Assert(x)                                                                   \
  do {                                                                              \
    if (!(x)) gEngfuncs.Host_Error("assert failed at %s:%i\n", __FILE__, __LINE__); \
  } while (0)

// ---------------------------------------------------------------------------------
// Binding (r_main.cpp)

extern ref_api_t gEngfuncs;       // the engine's table, copied whole at binding
extern ref_globals_t *gpGlobals;  // the engine's globals block, not copied
extern ref_client_t *gp_cl;       // the engine's client state
extern ref_host_t *gp_host;       // the engine's host state
extern movevars_t *gp_movevars;   // the world's movement variables
extern dlight_t *gp_dlights;      // the engine's dynamic lights
extern const ref_interface_t gReffuncs;

// ---------------------------------------------------------------------------------
// Scene lists and the frame-wide records

typedef struct draw_list_s {
  cl_entity_t *solid_entities[MAX_VISIBLE_PACKET];
  cl_entity_t *trans_entities[MAX_VISIBLE_PACKET];
  cl_entity_t *beam_entities[MAX_VISIBLE_PACKET];
  unsigned int num_solid_entities;
  unsigned int num_trans_entities;
  unsigned int num_beam_entities;
} draw_list_t;

typedef struct gl_frustum_s {
  mplane_t planes[6];
  unsigned int clipFlags;  // bit i: plane i in use
} gl_frustum_t;

// An off-screen framebuffer; fbo 0 means the target is absent.
typedef struct gl_rendertarget_s {
  GLuint fbo;
  GLuint color;  // colour renderbuffer, 0 when the colour is a texture
  GLuint depth;  // depth-stencil renderbuffer, 0 if none
  int texnum;    // colour texture, 0 if none
  int width, height;
  int samples;  // 0 = single-sampled
} gl_rendertarget_t;

typedef struct gl_rendertargets_s {
  gl_rendertarget_t msaa;
  gl_rendertarget_t scene;
  gl_rendertarget_t screen;
  qboolean failed;  // creation failed: no retry until r_scene_scale changes
} gl_rendertargets_t;

typedef struct gl_globals_s {
  int defaultTexture;
  int particleTexture;
  int whiteTexture;
  int grayTexture;
  int blackTexture;
  int solidskyTexture;
  int alphaskyTexture;
  int lightmapTextures[MAX_LIGHTMAPS];
  int dlightTexture;
  int skyboxTextures[6];
  int skytexturenum;  // -1 = none
  int skyboxbasenum;

  draw_list_t draw_stack[MAX_DRAW_STACK];
  int draw_stack_pos;
  draw_list_t *draw_list;  // always &draw_stack[draw_stack_pos]

  msurface_t *draw_decals[MAX_DECAL_SURFS];
  int num_draw_decals;

  qboolean modelviewIdentity;
  int visframecount;
  int dlightframecount;
  int realframecount;
  int framecount;
  qboolean fCustomRendering;
  qboolean fResetVis;
  qboolean fFlipViewModel;
  byte visbytes[16384];  // not used: the PVS lives in RI.visbytes
  int block_size;
  double frametime;
  float blend;
  vec3_t modelorg;

  model_t *worldmodel;
  world_static_t *world;
  cl_entity_t *entities;
  color24 *palette;
  cl_entity_t *viewent;
  dlight_t *elights;
  byte *texgammatable;
  uint16_t *lightgammatable;
  uint16_t *lineargammatable;
  uint16_t *screengammatable;
  unsigned int max_entities;

  ref_screen_rotation_t rotation;
  int offset_x, offset_y;
  gl_rendertargets_t targets;
} gl_globals_t;

typedef struct ref_instance_s {
  ref_viewpass_t rvp;
  cl_entity_t *currententity;
  model_t *currentmodel;
  cl_entity_t *currentbeam;
  gl_frustum_t frustum;
  mleaf_t *viewleaf;
  mleaf_t *oldviewleaf;
  vec3_t vforward, vright, vup;
  vec3_t cullorigin, cull_vforward, cull_vright, cull_vup;
  float farClip;
  qboolean fogCustom;
  qboolean fogEnabled;
  qboolean fogSkybox;
  vec4_t fogColor;
  float fogDensity;
  float fogStart, fogEnd;
  int cached_contents;
  int cached_waterlevel;
  float skyMins[2][6];
  float skyMaxs[2][6];
  matrix4x4 objectMatrix;
  matrix4x4 worldviewMatrix;
  matrix4x4 modelviewMatrix;
  matrix4x4 projectionMatrix;
  matrix4x4 worldviewProjectionMatrix;
  byte visbytes[16384];
  float viewplanedist;
  mplane_t clipPlane;
} ref_instance_t;

extern gl_globals_t tr;
extern ref_instance_t RI;

// ---------------------------------------------------------------------------------
// GL context and capabilities (r_context.cpp)

// Extension indexes of glConfig.extension.
typedef enum {
  GL_OPENGL_110 = 0,
  GL_ARB_MULTITEXTURE,
  GL_TEXTURE_CUBEMAP_EXT,
  GL_ANISOTROPY_EXT,
  GL_TEXTURE_LOD_BIAS,
  GL_TEXTURE_COMPRESSION_EXT,
  GL_SHADER_GLSL100_EXT,
  GL_TEXTURE_2D_RECT_EXT,
  GL_TEXTURE_ARRAY_EXT,
  GL_TEXTURE_3D_EXT,
  GL_CLAMPTOEDGE_EXT,
  GL_ARB_TEXTURE_NPOT_EXT,
  GL_CLAMP_TEXBORDER_EXT,
  GL_ARB_TEXTURE_FLOAT_EXT,
  GL_ARB_DEPTH_FLOAT_EXT,
  GL_ARB_SEAMLESS_CUBEMAP,
  GL_EXT_GPU_SHADER4,
  GL_DEPTH_TEXTURE,
  GL_DEBUG_OUTPUT,
  GL_ARB_VERTEX_BUFFER_OBJECT_EXT,
  GL_DRAW_RANGEELEMENTS_EXT,
  GL_TEXTURE_MULTISAMPLE,
  GL_ARB_TEXTURE_COMPRESSION_BPTC,
  GL_SHADER_OBJECTS_EXT,
  GL_ARB_VERTEX_ARRAY_OBJECT_EXT,
  GL_BUFFER_STORAGE_EXT,
  GL_MAP_BUFFER_RANGE_EXT,
  GL_DRAW_RANGE_ELEMENTS_BASE_VERTEX_EXT,
  GL_FRAMEBUFFER_OBJECT_EXT,
  GL_FRAMEBUFFER_BLIT_EXT,
  GL_FRAMEBUFFER_MULTISAMPLE_EXT,
  GL_EXTCOUNT  // 31
} ref_glext_t;

typedef enum { GLHW_GENERIC = 0, GLHW_RADEON = 1, GLHW_NVIDIA = 2, GLHW_INTEL = 3 } gl_hardware_type_t;

typedef struct glconfig_s {
  const char *renderer_string;
  const char *vendor_string;
  const char *version_string;
  gl_hardware_type_t hardware_type;
  const char *extensions_string;
  byte extension[GL_EXTCOUNT];

  int max_texture_units;
  int max_texture_coords;
  int max_teximage_units;

  GLint max_2d_texture_size;
  GLint max_2d_rectangle_size;
  GLint max_2d_texture_layers;
  GLint max_3d_texture_size;
  GLint max_cubemap_size;

  GLfloat max_texture_anisotropy;
  GLfloat max_texture_lod_bias;

  GLint max_vertex_uniforms;
  GLint max_vertex_attribs;
  GLint max_multisamples;

  int color_bits, alpha_bits, depth_bits, stencil_bits, msaasamples;
  int version_major, version_minor;

  gl_context_type_t context;
  gles_wrapper_t wrapper;

  qboolean softwareGammaUpdate;
  qboolean fCustomRenderer;
  int prev_width, prev_height;
} glconfig_t;

typedef struct glwstate_s {
  qboolean initialized;  // context up and extensions known; GL_InitExtensions / GL_ClearExtensions
  qboolean extended;     // a debug context was requested
} glwstate_t;

extern glconfig_t glConfig;
extern glwstate_t glw_state;

static inline qboolean GL_Support(int index) { return glConfig.extension[index] ? true : false; }
// The texture-unit limit: extension 6 is never on in this renderer.
static inline int GL_MaxTextureUnits(void) {
  if (GL_Support(GL_SHADER_GLSL100_EXT)) {
    const int units = glConfig.max_texture_coords > glConfig.max_teximage_units ? glConfig.max_texture_coords
                                                                                : glConfig.max_teximage_units;
    return units < MAX_TEXTURE_UNITS ? units : MAX_TEXTURE_UNITS;
  }
  return glConfig.max_texture_units < MAX_TEXTURE_UNITS ? glConfig.max_texture_units : MAX_TEXTURE_UNITS;
}

void GL_SetupAttributes(int safegl);
void GL_InitExtensions(void);
void GL_ClearExtensions(void);
qboolean GL_CheckExtension(const char *name, const dllfunc_t *funcs, int count, const char *cvarname, int index,
                           float minver);
void GL_SetExtension(int index, int enable);
// Whether the space-separated list names this extension exactly (not as a part of a longer name).
bool GL_HasExtensionName(const char *extensions, const char *name);
void R_RenderInfo(qboolean startup);
void R_RenderInfo_f(void);
void SCR_TimeRefresh_f(void);
// The name of a GL error code ("GL_INVALID_ENUM"), for error lines.
const char *GL_ErrorName(GLenum error);
void GL_CheckForErrors_(const char *filename, int fileline);
#define GL_CheckForErrors() GL_CheckForErrors_(__FILE__, __LINE__)

// ---------------------------------------------------------------------------------
// GL state cache (gl_state.cpp)

typedef struct {
  float factor;
  float units;
} gl_polyoffset_t;

typedef struct glstate_s {
  int activeTMU;
  GLint currentTextures[MAX_TEXTURE_UNITS];
  GLint currentTexturesIndex[MAX_TEXTURE_UNITS];
  GLuint currentTextureTargets[MAX_TEXTURE_UNITS];
  GLboolean texIdentityMatrix[MAX_TEXTURE_UNITS];
  GLint genSTEnabled[MAX_TEXTURE_UNITS];
  GLint texCoordArrayMode[MAX_TEXTURE_UNITS];
  GLint isFogEnabled;
  int faceCull;
  qboolean stencilEnabled;
  qboolean in2DMode;
  qboolean sceneTargetDrawn;
  float offset2D[2];
  gl_polyoffset_t polyoffset_state[2];
  int num_polyoffsets;
} glstate_t;

extern glstate_t glState;  // defined with the state backend (gl_state.cpp)

// ---------------------------------------------------------------------------------
// Start-up and shut-down (r_main.cpp)

extern poolhandle_t r_temppool;
extern uint16_t rtable[20][20];

// ---------------------------------------------------------------------------------
// Console variables. The engine's records are bound at binding; when the engine lacks
// one, the pointer goes to a record of the renderer's own, so it is never null.

extern cvar_t *v_lightgamma;
extern cvar_t *v_direct;
extern cvar_t *r_showtextures;
extern cvar_t *r_showtextures_zoom;
extern cvar_t *r_speeds;
extern cvar_t *r_fullbright;
extern cvar_t *r_norefresh;
extern cvar_t *r_lightmap;
extern cvar_t *r_dynamic;
extern cvar_t *r_drawentities;
extern cvar_t *r_decals;
extern cvar_t *r_showhull;
extern cvar_t *gl_vsync;
extern cvar_t *gl_clear;
extern cvar_t *cl_himodels;
extern cvar_t *cl_lightstyle_lerping;
extern cvar_t *tracerred;
extern cvar_t *tracergreen;
extern cvar_t *tracerblue;
extern cvar_t *traceralpha;
extern cvar_t *r_sprite_lerping;
extern cvar_t *r_sprite_lighting;
extern cvar_t *r_drawviewmodel;
extern cvar_t *r_glowshellfreq;
extern cvar_t *host_allow_materials;
extern cvar_t *r_pvs_radius;

// Registered at binding.
extern convar_t r_dlight_virtual_radius;
extern convar_t r_lighting_extended;

// Registered by R_Init.
extern convar_t r_lighting_ambient;
extern convar_t r_novis;
extern convar_t r_nocull;
extern convar_t r_detailtextures;
extern convar_t r_lockpvs;
extern convar_t r_lockfrustum;
extern convar_t r_traceglow;
extern convar_t r_studio_sort_textures;
extern convar_t r_studio_drawelements;
extern convar_t r_studio_builtin_renderer;
extern convar_t r_ripple;
extern convar_t r_ripple_updatetime;
extern convar_t r_ripple_spawntime;
extern convar_t r_shadows;
extern convar_t r_vbo;
extern convar_t r_vbo_dlightmode;
extern convar_t r_vbo_overbrightmode;
extern convar_t r_vbo_detail;
extern convar_t r_large_lightmaps;
extern convar_t r_scene_scale;
extern convar_t gl_extensions;
extern convar_t gl_texture_nearest;
extern convar_t gl_lightmap_nearest;
extern convar_t gl_fbo_nearest;
extern convar_t gl_check_errors;
extern convar_t gl_texture_anisotropy;
extern convar_t gl_texture_lodbias;
extern convar_t gl_keeptjunctions;
extern convar_t gl_finish;
extern convar_t gl_nosort;
extern convar_t gl_test;
extern convar_t gl_wireframe;
extern convar_t gl_msaa;
extern convar_t gl_stencilbits;
extern convar_t gl_round_down;
extern convar_t gl_overbright;
extern convar_t gl_fog;
extern convar_t gl_litwater_force;
extern convar_t gl_polyoffset;
extern convar_t gl_polyoffset_bmodels;

#define CVAR_TO_BOOL(v) ((v) != nullptr && (v)->value != 0.0f)

// ---------------------------------------------------------------------------------
// What start-up, shut-down and the frame call in the other parts of the renderer.

// Texture table (textures).
struct gl_texture_s;
typedef struct gl_texture_s gl_texture_t;
gl_texture_t *R_GetTexture(unsigned int texnum);
void R_InitImages(void);
void R_ShutdownImages(void);
void R_SetTextureParameters(void);

// Render targets (gl_rtarget).
void GL_CheckRenderTargets(void);
void GL_FreeRenderTargets(void);

// Frame (r_frame.cpp): software gamma update around a lightmap rebuild.
void R_RebuildLightmapsForGamma(void);

// Scene drawing.
model_t *R_EntityModel(cl_entity_t *entity);  // the entity's model
int R_LightStyleValue(int style);             // current value of a light style, 0..255 styles
void *R_StudioHeader(void);                   // header of the studio model being drawn
void R_SetWorldVBO(bool enabled);             // vbos.enabled, building the buffers when on
void R_StudioInit(void);
void R_AliasInit(void);
void R_ClearDecals(void);
void R_DecalShutdown(void);  // frees the decals' polygons and buffers before the temporary pool goes
void GL_RebuildLightmaps(void);
void R_GenerateVBO(void);
void R_ClearVBO(void);  // frees the world buffers and their pool
