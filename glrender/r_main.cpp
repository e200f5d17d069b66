// The renderer's binding to the engine and its start-up and shut-down: GetRefAPI fills
// the 78-slot table and takes a private copy of the engine's table; R_Init registers the
// settings, asks the engine for the GL context and brings up textures and drawers;
// R_Shutdown takes the GL side down again so that a later R_Init starts afresh.
#include <algorithm>
#include <iterator>

#include "glrender/gl2_shim/gl2_shim.h"
#include "glrender/r_entries.h"

// The renderer's own copy of the engine's table. GetRefAPI fills it by value, so each gEngfuncs
// call here goes through this copy, and it must be filled before R_BindEngineCvars or R_Init runs.
ref_api_t gEngfuncs;
// GetRefAPI stores the engine's pointer without checking it, so this stays null if the engine
// passed none.
ref_globals_t *gpGlobals = nullptr;
// This and the next three pointers are null until GetRefAPI asks EngineGetParm for them. That
// happens right after the engine's table is copied, because EngineGetParm is called through that
// copy.
ref_client_t *gp_cl = nullptr;
ref_host_t *gp_host = nullptr;
movevars_t *gp_movevars = nullptr;
dlight_t *gp_dlights = nullptr;

// R_Init resets this record's draw stack and refills its engine pointers on each successful start.
// R_Shutdown zeroes its lightmap texture numbers.
gl_globals_t tr;
ref_instance_t RI;
// Its initialized flag gates the whole life cycle. R_Init returns at once while it is set, and
// R_Shutdown acts only while it is set. GL_SetDefaults cleans the texture units only while it is
// set. R_Shutdown clears it, so the next R_Init runs the full start-up.
glwstate_t glw_state;
// 0 means no pool. R_Init allocates the pool before starting video, so both the failed-video path
// and R_Shutdown free it with Mem_FreePool.
poolhandle_t r_temppool = 0;
// 20 by 20 is 400 entries, each in 0..0x7fff, refilled by R_InitRandomTable on every R_Init that
// gets past the initialized check.
uint16_t rtable[20][20];

// Builds a convar_t aggregate in field order: name, default string, flags, value 0.0, a null
// pointer, description, and the default string again. The casts only drop const from string
// literals, so nothing may be written through them.
#define DEFINE_CVAR(var, name, def, flags, desc) \
  convar_t var = {(char *)name, (char *)def, flags, 0.0f, nullptr, (char *)desc, (char *)def}

// This and r_lighting_extended are left out of kInitVariables. GetRefAPI registers them on every
// successful call, so they exist before R_Init runs.
DEFINE_CVAR(r_dlight_virtual_radius, "r_dlight_virtual_radius", "3", FCVAR_GLCONFIG,
            "increase dlight radius virtually by this amount");
DEFINE_CVAR(r_lighting_extended, "r_lighting_extended", "1", FCVAR_GLCONFIG,
            "allow to get lighting from world and bmodels");

DEFINE_CVAR(r_lighting_ambient, "r_lighting_ambient", "0.3", FCVAR_GLCONFIG, "map ambient lighting scale");
DEFINE_CVAR(r_novis, "r_novis", "0", 0, "ignore vis information (perfomance test)");
DEFINE_CVAR(r_nocull, "r_nocull", "0", 0, "ignore frustrum culling (perfomance test)");
DEFINE_CVAR(r_detailtextures, "r_detailtextures", "1", FCVAR_GLCONFIG, "enable detail textures support");
DEFINE_CVAR(r_lockpvs, "r_lockpvs", "0", FCVAR_CHEAT, "lockpvs area at current point (pvs test)");
DEFINE_CVAR(r_lockfrustum, "r_lockfrustum", "0", FCVAR_CHEAT, "lock frustrum area at current point (cull test)");
DEFINE_CVAR(r_traceglow, "r_traceglow", "0", FCVAR_GLCONFIG, "cull flares behind models");
DEFINE_CVAR(r_studio_sort_textures, "r_studio_sort_textures", "0", FCVAR_GLCONFIG,
            "change draw order for additive meshes");
DEFINE_CVAR(r_studio_drawelements, "r_studio_drawelements", "1", FCVAR_GLCONFIG, "use glDrawElements for studiomodels");
DEFINE_CVAR(r_studio_builtin_renderer, "r_studio_builtin_renderer", "0", 0,
            "use built-in studio model renderer instead of the one provided by client library (debugging)");
DEFINE_CVAR(r_ripple, "r_ripple", "0", FCVAR_GLCONFIG, "enable software-like water texture ripple simulation");
DEFINE_CVAR(r_ripple_updatetime, "r_ripple_updatetime", "0.05", FCVAR_GLCONFIG, "how fast ripple simulation is");
DEFINE_CVAR(r_ripple_spawntime, "r_ripple_spawntime", "0.1", FCVAR_GLCONFIG, "how fast new ripples spawn");
DEFINE_CVAR(r_shadows, "r_shadows", "0", 0, "draw ugly shadows");
// The console name is gl_vbo, not r_vbo. R_CheckWorldVBO passes r_vbo.name, so its Cvar_FullSet
// calls target "gl_vbo".
DEFINE_CVAR(r_vbo, "gl_vbo", "0", FCVAR_GLCONFIG, "draw world using VBO (known to be glitchy)");
DEFINE_CVAR(r_vbo_dlightmode, "gl_vbo_dlightmode", "1", FCVAR_GLCONFIG, "vbo dlight rendering mode (0-1)");
DEFINE_CVAR(r_vbo_overbrightmode, "gl_vbo_overbrightmode", "0", FCVAR_GLCONFIG, "vbo overbright rendering mode (0-1)");
DEFINE_CVAR(r_vbo_detail, "gl_vbo_detail", "0", FCVAR_GLCONFIG,
            "detail vbo mode (0: disable, 1: multipass, 2: singlepass, broken decal dlights)");
// The latch flag appears only here among R_Init's variables.
DEFINE_CVAR(r_large_lightmaps, "r_large_lightmaps", "0", FCVAR_GLCONFIG | FCVAR_LATCH,
            "enable larger lightmap atlas textures (might break custom renderer mods)");
DEFINE_CVAR(r_scene_scale, "r_scene_scale", "1.0", FCVAR_GLCONFIG,
            "render the 3D scene at this fraction of the window resolution (0.1 to 8.0), HUD is unaffected");
// Read-only like gl_stencilbits and gl_round_down, so the user cannot change them from the
// console.
DEFINE_CVAR(gl_extensions, "gl_allow_extensions", "1", FCVAR_GLCONFIG | FCVAR_READ_ONLY, "allow gl_extensions");
DEFINE_CVAR(gl_texture_nearest, "gl_texture_nearest", "0", FCVAR_GLCONFIG, "disable texture filter");
DEFINE_CVAR(gl_lightmap_nearest, "gl_lightmap_nearest", "0", FCVAR_GLCONFIG, "disable lightmap filter");
DEFINE_CVAR(gl_fbo_nearest, "gl_fbo_nearest", "0", FCVAR_GLCONFIG,
            "disable filter when upscaling the scene rendered with r_scene_scale");
DEFINE_CVAR(gl_check_errors, "gl_check_errors", "1", FCVAR_GLCONFIG, "ignore video engine errors");
DEFINE_CVAR(gl_texture_anisotropy, "gl_anisotropy", "8", FCVAR_GLCONFIG, "textures anisotropic filter");
DEFINE_CVAR(gl_texture_lodbias, "gl_texture_lodbias", "0.0", FCVAR_GLCONFIG,
            "LOD bias for mipmapped textures (perfomance|quality)");
DEFINE_CVAR(gl_keeptjunctions, "gl_keeptjunctions", "1", FCVAR_GLCONFIG, "removing tjuncs causes blinking pixels");
DEFINE_CVAR(gl_finish, "gl_finish", "0", FCVAR_GLCONFIG, "use glFinish instead of glFlush");
DEFINE_CVAR(gl_nosort, "gl_nosort", "0", FCVAR_GLCONFIG, "disable sorting of translucent surfaces");
DEFINE_CVAR(gl_test, "gl_test", "0", 0, "engine developer cvar for quick testing new features");
DEFINE_CVAR(gl_wireframe, "gl_wireframe", "0", FCVAR_GLCONFIG | FCVAR_SPONLY, "show wireframe overlay");
DEFINE_CVAR(gl_msaa, "gl_msaa", "1", FCVAR_GLCONFIG, "enable or disable multisample anti-aliasing");
DEFINE_CVAR(gl_stencilbits, "gl_stencilbits", "8", FCVAR_GLCONFIG | FCVAR_READ_ONLY,
            "pixelformat stencil bits (0 - auto)");
DEFINE_CVAR(gl_round_down, "gl_round_down", "2", FCVAR_GLCONFIG | FCVAR_READ_ONLY,
            "round texture sizes to nearest POT value");
DEFINE_CVAR(gl_overbright, "gl_overbright", "1", FCVAR_GLCONFIG, "overbrights");
DEFINE_CVAR(gl_fog, "gl_fog", "1", FCVAR_GLCONFIG, "allow for rendering fog using built-in OpenGL fog implementation");
DEFINE_CVAR(gl_litwater_force, "gl_litwater_force", "0", FCVAR_GLCONFIG,
            "force enable lightmapped water, even if support not declared in the map");
DEFINE_CVAR(gl_polyoffset, "gl_polyoffset", "2", FCVAR_GLCONFIG, "polygon offset for decals");
DEFINE_CVAR(gl_polyoffset_bmodels, "gl_polyoffset_bmodels", "2", FCVAR_GLCONFIG, "polygon offset for brush models");

// R_Init's variables, in the order they are registered.
static convar_t *const kInitVariables[] = {
    &r_lighting_ambient,
    &r_novis,
    &r_nocull,
    &r_detailtextures,
    &r_lockpvs,
    &r_lockfrustum,
    &r_traceglow,
    &r_studio_sort_textures,
    &r_studio_drawelements,
    &r_studio_builtin_renderer,
    &r_ripple,
    &r_ripple_updatetime,
    &r_ripple_spawntime,
    &r_shadows,
    &r_vbo,
    &r_vbo_dlightmode,
    &r_vbo_overbrightmode,
    &r_vbo_detail,
    &r_large_lightmaps,
    &r_scene_scale,
    &gl_extensions,
    &gl_texture_nearest,
    &gl_lightmap_nearest,
    &gl_fbo_nearest,
    &gl_check_errors,
    &gl_texture_anisotropy,
    &gl_texture_lodbias,
    &gl_keeptjunctions,
    &gl_finish,
    &gl_nosort,
    &gl_test,
    &gl_wireframe,
    &gl_msaa,
    &gl_stencilbits,
    &gl_round_down,
    &gl_overbright,
    &gl_fog,
    &gl_litwater_force,
    &gl_polyoffset,
    &gl_polyoffset_bmodels,
};
// Adding or removing an entry above breaks the build until this count is changed with it.
static_assert(sizeof(kInitVariables) / sizeof(kInitVariables[0]) == 40, "R_Init registers 40 variables");

// ---------------------------------------------------------------------------------
// The engine's variables. When the engine lacks one, the pointer goes to a record of the
// renderer's own with a neutral value, so that no reader or writer ever meets null.

cvar_t *v_lightgamma;
cvar_t *v_direct;
cvar_t *r_showtextures;
cvar_t *r_showtextures_zoom;
cvar_t *r_speeds;
cvar_t *r_fullbright;
cvar_t *r_norefresh;
cvar_t *r_lightmap;
cvar_t *r_dynamic;
cvar_t *r_drawentities;
cvar_t *r_decals;
cvar_t *r_showhull;
// R_Init dereferences this pointer, so R_Init needs GetRefAPI to have run first. Before that,
// every pointer in this block is null.
cvar_t *gl_vsync;
cvar_t *gl_clear;
cvar_t *cl_himodels;
cvar_t *cl_lightstyle_lerping;
cvar_t *tracerred;
cvar_t *tracergreen;
cvar_t *tracerblue;
cvar_t *traceralpha;
cvar_t *r_sprite_lerping;
cvar_t *r_sprite_lighting;
cvar_t *r_drawviewmodel;
cvar_t *r_glowshellfreq;
cvar_t *host_allow_materials;
cvar_t *r_pvs_radius;

namespace {

struct EngineCvar {
  const char *name;
  cvar_t **pointer;  // null: only tested for presence
  const char *fallback;
  float fallback_value;
};

// Entry i pairs with g_fallbackCvars[i]. The first two entries have no pointer, so a missing
// "gamma" or "brightness" is reported but nothing is stored.
const EngineCvar kEngineCvars[] = {
    {"gamma", nullptr, "2.5", 2.5f},
    {"brightness", nullptr, "0", 0.0f},
    {"lightgamma", &v_lightgamma, "2.5", 2.5f},
    {"direct", &v_direct, "0.9", 0.9f},
    {"r_showtextures", &r_showtextures, "0", 0.0f},
    {"r_showtextures_zoom", &r_showtextures_zoom, "0", 0.0f},
    {"r_speeds", &r_speeds, "0", 0.0f},
    {"r_fullbright", &r_fullbright, "0", 0.0f},
    {"r_norefresh", &r_norefresh, "0", 0.0f},
    {"r_lightmap", &r_lightmap, "0", 0.0f},
    {"r_dynamic", &r_dynamic, "1", 1.0f},
    {"r_drawentities", &r_drawentities, "1", 1.0f},
    {"r_decals", &r_decals, "4096", 4096.0f},
    {"r_showhull", &r_showhull, "0", 0.0f},
    {"gl_vsync", &gl_vsync, "0", 0.0f},
    {"gl_clear", &gl_clear, "0", 0.0f},
    {"cl_himodels", &cl_himodels, "0", 0.0f},
    {"cl_lightstyle_lerping", &cl_lightstyle_lerping, "0", 0.0f},
    {"tracerred", &tracerred, "0.8", 0.8f},
    {"tracergreen", &tracergreen, "0.8", 0.8f},
    {"tracerblue", &tracerblue, "0.4", 0.4f},
    {"traceralpha", &traceralpha, "0.5", 0.5f},
    {"r_sprite_lerping", &r_sprite_lerping, "1", 1.0f},
    {"r_sprite_lighting", &r_sprite_lighting, "1", 1.0f},
    {"r_drawviewmodel", &r_drawviewmodel, "1", 1.0f},
    {"r_glowshellfreq", &r_glowshellfreq, "2.2", 2.2f},
    {"host_allow_materials", &host_allow_materials, "0", 0.0f},
    {"r_pvs_radius", &r_pvs_radius, "8", 8.0f},
};
constexpr size_t kEngineCvarCount = sizeof(kEngineCvars) / sizeof(kEngineCvars[0]);
static_assert(kEngineCvarCount == 28, "28 engine variables are bound");

// The stand-in records; their texts are never written (the engine writes only records
// it knows, and these it does not), only their flags and values may be.
cvar_t g_fallbackCvars[kEngineCvarCount];

void R_BindEngineCvars() {
  for (size_t i = 0; i < kEngineCvarCount; ++i) {
    const EngineCvar &entry = kEngineCvars[i];
    cvar_t *var = gEngfuncs.pfnGetCvarPointer(entry.name);
    if (var == nullptr) {
      gEngfuncs.Host_Error("^1Error: ^7engine didn't gave us %s cvar pointer\n", entry.name);
      cvar_t &own = g_fallbackCvars[i];
      own = cvar_t{};
      own.name = const_cast<char *>(entry.name);
      own.string = const_cast<char *>(entry.fallback);
      own.value = entry.fallback_value;
      var = &own;
    }
    // Only entries with a null pointer, "gamma" and "brightness", skip this store.
    if (entry.pointer != nullptr) *entry.pointer = var;
  }
}

// Registers the 40 variables in kInitVariables order. R_Init calls it at most once per process
// through g_variablesRegistered.
void R_RegisterVariables() {
  for (convar_t *var : kInitVariables) gEngfuncs.Cvar_RegisterVariable(var);
}

// Fills the table of random numbers read by the world drawing.
void R_InitRandomTable() {
  // Takes 400 draws from the engine's generator, each in 0..0x7fff, row by row, then calls
  // COM_SetRandomSeed with 0.
  for (auto &row : rtable) {
    for (uint16_t &value : row) value = static_cast<uint16_t>(gEngfuncs.COM_RandomLong(0, 0x7fff));
  }
  gEngfuncs.COM_SetRandomSeed(0);
}

// Value-initialises glState. It then marks each of the MAX_TEXTURE_UNITS units as having an
// identity texture matrix and a bound texture of -1, a number no texture of 0 or above matches.
void R_ResetGLState() {
  glState = glstate_t{};
  for (int i = 0; i < MAX_TEXTURE_UNITS; ++i) {
    glState.texIdentityMatrix[i] = GL_TRUE;
    glState.currentTextures[i] = -1;
  }
}

// The highest usable unit down to 0: nothing stays bound or enabled.
void R_CleanUpAllTextureUnits() {
  // Selects the top unit first, so the cleanup starts from the highest index and works down. With
  // 4 units the selected index is 3.
  GL_SelectTexture(GL_MaxTextureUnits() - 1);
  GL_CleanUpTextureUnits(0);
}

// pglFinish runs first, so earlier commands complete before the state below is reset.
void GL_SetDefaults() {
  pglFinish();
  pglClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  pglDisable(GL_DEPTH_TEST);
  pglDisable(GL_CULL_FACE);
  pglDisable(GL_SCISSOR_TEST);
  pglDepthFunc(GL_LEQUAL);
  pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);

  // R_ResetGLState clears this flag before R_Init calls GL_SetDefaults. The stencil state is
  // therefore touched only if something sets stencilEnabled between those two calls.
  if (glState.stencilEnabled) {
    pglDisable(GL_STENCIL_TEST);
    pglStencilMask(~0u);
    pglStencilFunc(GL_EQUAL, 0, ~0u);
    // Keeps the stencil value on stencil failure and increments it on both depth failure and depth
    // pass.
    pglStencilOp(GL_KEEP, GL_INCR, GL_INCR);
  }

  pglPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // The offset is stored now, but polygon offset fill is disabled below, so it applies only once
  // drawing code enables it.
  pglPolygonOffset(-1.0f, -2.0f);

  // Texture units are cleaned only once GL is up; during the R_Init call this depends on what
  // R_Init_Video set.
  if (glw_state.initialized) R_CleanUpAllTextureUnits();

  pglDisable(GL_BLEND);
  pglDisable(GL_ALPHA_TEST);
  pglDisable(GL_POLYGON_OFFSET_FILL);
  pglAlphaFunc(GL_GREATER, 0.0f);
  pglEnable(GL_TEXTURE_2D);
  pglShadeModel(GL_SMOOTH);
  pglFrontFace(GL_CCW);

  pglPointSize(1.2f);
  pglLineWidth(1.2f);

  pglDisable(GL_CULL_FACE);
  // Keeps the tracked cull state in step with the GL_CULL_FACE disable just above.
  glState.faceCull = 0;
}

// The world's vertex buffers need the buffer extension and at least two units; with
// exactly two the user may still try them.
void R_CheckWorldVBO() {
  // Only r_vbo and r_vbo_dlightmode are changed; the overbright and detail modes are never
  // touched. With 4 units and both extensions present, neither branch runs and the user's values
  // stand.
  if (!GL_Support(GL_ARB_VERTEX_BUFFER_OBJECT_EXT) || !GL_Support(GL_ARB_MULTITEXTURE) ||
      glConfig.max_texture_units < 2) {
    gEngfuncs.Cvar_FullSet(r_vbo.name, "0", FCVAR_READ_ONLY);
    gEngfuncs.Cvar_FullSet(r_vbo_dlightmode.name, "0", FCVAR_READ_ONLY);
  } else if (glConfig.max_texture_units == 2) {
    gEngfuncs.Cvar_FullSet(r_vbo.name, "0", 0);
    gEngfuncs.Cvar_FullSet(r_vbo_dlightmode.name, "0", 0);
  }
}

// Called on every successful R_Init after R_Init_Video, so these eight pointers are refreshed for
// each new start.
void R_TakeEngineRecords() {
  tr.world = reinterpret_cast<world_static_t *>(gEngfuncs.EngineGetParm(PARM_GET_WORLD_PTR, 0));
  tr.palette = reinterpret_cast<color24 *>(gEngfuncs.EngineGetParm(PARM_GET_PALETTE_PTR, 0));
  tr.viewent = reinterpret_cast<cl_entity_t *>(gEngfuncs.EngineGetParm(PARM_GET_VIEWENT_PTR, 0));
  tr.texgammatable = reinterpret_cast<byte *>(gEngfuncs.EngineGetParm(PARM_GET_TEXGAMMATABLE_PTR, 0));
  tr.lightgammatable = reinterpret_cast<uint16_t *>(gEngfuncs.EngineGetParm(PARM_GET_LIGHTGAMMATABLE_PTR, 0));
  tr.screengammatable = reinterpret_cast<uint16_t *>(gEngfuncs.EngineGetParm(PARM_GET_SCREENGAMMATABLE_PTR, 0));
  tr.lineargammatable = reinterpret_cast<uint16_t *>(gEngfuncs.EngineGetParm(PARM_GET_LINEARGAMMATABLE_PTR, 0));
  tr.elights = reinterpret_cast<dlight_t *>(gEngfuncs.EngineGetParm(PARM_GET_ELIGHTS_PTR, 0));
}

// Survives R_Shutdown and failed starts, because the engine keeps registered records.
bool g_variablesRegistered = false;

}  // namespace

// Returns true at once if already running. Otherwise it sets up settings, commands, random table,
// draw stack, GL state and pool, and only then starts video. The GL-dependent setup follows only
// if video starts.
qboolean R_Init(void) {
  if (glw_state.initialized) return true;

  // Registered once per process: the engine keeps the records for its whole life, and a
  // restart after a failed or finished run must not offer them twice.
  if (!g_variablesRegistered) {
    R_RegisterVariables();
    g_variablesRegistered = true;
  }

  // Makes the engine apply the swap interval again on the new context.
  gl_vsync->flags |= FCVAR_CHANGED;

  gEngfuncs.Cmd_AddCommand("r_info", R_RenderInfo_f, "display renderer info");
  gEngfuncs.Cmd_AddCommand("timerefresh", SCR_TimeRefresh_f, "turn quickly and print rendering statistcs");

  R_InitRandomTable();

  // Puts the draw stack at its first list, so scene pushes and pops start from an empty stack.
  tr.draw_stack_pos = 0;
  tr.draw_list = &tr.draw_stack[0];

  R_ResetGLState();

  // Allocated before video starts, so the failure path below has a pool to free.
  r_temppool = Mem_AllocPool("Render Zone");

  // On failure, the steps before this call are undone here except the variable registration and
  // the random table. glw_state is not changed, so a later R_Init retries from the top.
  if (!gEngfuncs.R_Init_Video(REF_GL)) {
    gEngfuncs.Cmd_RemoveCommand("r_info");
    gEngfuncs.Cmd_RemoveCommand("timerefresh");
    gEngfuncs.R_Free_Video();
    Mem_FreePool(&r_temppool);
    return false;
  }

  // The engine's records are taken only once video is up.
  R_TakeEngineRecords();
  GL_SetDefaults();
  R_CheckWorldVBO();
  // Texture setup comes after the GL defaults and the VBO check.
  R_InitImages();

  R_StudioInit();
  R_AliasInit();
  R_ClearDecals();
  // Empties every draw list on the stack, not just the current one.
  for (draw_list_t &list : tr.draw_stack)
    list.num_solid_entities = list.num_trans_entities = list.num_beam_entities = 0;
  // The client's hook is called only when both the draw table and its entry are non-null.
  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->R_ClearScene != nullptr)
    gEngfuncs.drawFuncs->R_ClearScene();

  return true;
}

// Does nothing unless initialized. Otherwise it removes the two commands, then frees GL objects
// and pool users, then the pool, and finally video.
void R_Shutdown(void) {
  if (!glw_state.initialized) return;

  gEngfuncs.Cmd_RemoveCommand("r_info");
  gEngfuncs.Cmd_RemoveCommand("timerefresh");

  // Render targets and images are freed while the context still exists.
  GL_FreeRenderTargets();
  R_ShutdownImages();
  // The decals' polygons and clip buffers live in the temporary pool freed below.
  R_DecalShutdown();

  // The emulation's buffers live in the pool freed below: it lets go of them first, and
  // of its GL objects while the context is still there.
  GL2_ShimShutdown();

  // Zeroes every lightmap slot once the images are gone, so no slot keeps a number from the last
  // run into the next R_Init.
  std::fill(std::begin(tr.lightmapTextures), std::end(tr.lightmapTextures), 0);

  Mem_FreePool(&r_temppool);

  // Comes after every GL release above, since those need the context this call gives up.
  gEngfuncs.R_Free_Video();

  // The engine may keep the context's state for a later R_Init_Video; the renderer starts
  // from nothing either way.
  glw_state.initialized = false;
}

// The same fixed name on every call.
const char *R_GetConfigName(void) { return "opengl"; }

// ---------------------------------------------------------------------------------
// The renderer's table, filled by slot name.

constexpr ref_interface_t RefFuncs() {
  // Value-initialised, so any slot not assigned below stays null.
  ref_interface_t t{};
  t.R_Init = R_Init;
  t.R_Shutdown = R_Shutdown;
  t.R_GetConfigName = R_GetConfigName;
  t.R_SetDisplayTransform = R_SetDisplayTransform;

  t.GL_SetupAttributes = GL_SetupAttributes;
  t.GL_InitExtensions = GL_InitExtensions;
  t.GL_ClearExtensions = GL_ClearExtensions;

  t.R_GammaChanged = R_GammaChanged;
  t.R_BeginFrame = R_BeginFrame;
  t.R_RenderScene = R_RenderScene;
  t.R_EndFrame = R_EndFrame;
  t.R_PushScene = R_PushScene;
  t.R_PopScene = R_PopScene;
  t.GL_BackendStartFrame = GL_BackendStartFrame;
  t.GL_BackendEndFrame = GL_BackendEndFrame;
  t.R_ClearScreen = R_ClearScreen;
  t.R_AllowFog = R_AllowFog;
  t.GL_SetRenderMode = GL_SetRenderMode;
  t.R_AddEntity = R_AddEntity;
  t.R_ProcessEntData = R_ProcessEntData;

  t.R_ShowTextures = R_ShowTextures;
  t.R_GetTextureOriginalBuffer = R_GetTextureOriginalBuffer;
  t.GL_LoadTextureFromBuffer = GL_LoadTextureFromBuffer;
  t.GL_ProcessTexture = GL_ProcessTexture;
  t.R_SetupSky = R_SetupSky;

  t.R_Set2DMode = R_Set2DMode;
  t.R_Set2DOffset = R_Set2DOffset;
  t.R_DrawStretchPic = R_DrawStretchPic;
  t.FillRGBA = CL_FillRGBA;
  t.WorldToScreen = R_WorldToScreen;

  t.VID_ScreenShot = VID_ScreenShot;
  t.VID_CubemapShot = VID_CubemapShot;

  t.R_LightPoint = R_LightPoint;
  t.R_DecalShoot = R_DecalShoot;
  t.R_DecalRemoveAll = R_DecalRemoveAll;
  t.R_CreateDecalList = R_CreateDecalList;
  t.R_ClearAllDecals = R_ClearAllDecals;

  t.R_StudioEstimateFrame = R_StudioEstimateFrame;
  t.R_StudioLerpMovement = R_StudioLerpMovement;
  t.R_StudioFillAPI = R_StudioFillAPI;
  t.R_StudioSetDrawInterface = R_StudioSetDrawInterface;

  t.R_SetSkyCloudsTextures = R_SetSkyCloudsTextures;
  t.GL_SubdivideSurface = GL_SubdivideSurface;
  t.CL_RunLightStyles = CL_RunLightStyles;
  t.Mod_ProcessRenderData = Mod_ProcessRenderData;
  t.Mod_StudioLoadTextures = Mod_StudioLoadTextures;

  t.CL_DrawParticles = CL_DrawParticles;
  t.CL_DrawTracers = CL_DrawTracers;
  t.CL_DrawBeams = CL_DrawBeams;

  t.RefGetParm = GL_RefGetParm;
  t.R_GetDetailScaleForTexture = R_GetDetailScaleForTexture;
  t.R_SetDetailScaleForTexture = R_SetDetailScaleForTexture;
  t.GL_CreateTexture = GL_CreateTexture;
  t.GL_FindTexture = GL_FindTexture;
  t.GL_TextureName = GL_TextureName;
  t.GL_TextureData = GL_TextureData;
  t.GL_LoadTexture = GL_LoadTexture;
  t.GL_FreeTexture = GL_FreeTexture;
  t.R_OverrideTextureSourceSize = R_OverrideTextureSourceSize;
  t.GL_UpdateTexture = GL_UpdateTexture;
  t.GL_Bind = GL_Bind;

  t.GL_RenderFrame = R_RenderFrame;
  t.GL_OrthoBounds = Mod_SetOrthoBounds;
  t.R_SpeedsMessage = R_SpeedsMessage;
  t.Mod_GetCurrentVis = Mod_GetCurrentVis;
  t.R_NewMap = R_NewMap;
  t.R_ClearScene = R_ClearScene;

  t.TriRenderMode = TriRenderMode;
  t.Begin = TriBegin;
  t.End = TriEnd;
  t.Color4f = _TriColor4f;
  t.Color4ub = _TriColor4ub;
  t.Vertex3fv = TriVertex3fv;
  t.Vertex3f = TriVertex3f;
  t.CullFace = TriCullFace;

  t.R_FillRenderAPI = R_FillRenderAPI;
  t.R_FillTriAPI = R_FillTriAPI;

  t.MGUI_SetupDrawing = MGUI_SetupDrawing;
  return t;
}

// Built once. GetRefAPI copies the whole table into the engine's record on each accepted call.
const ref_interface_t gReffuncs = RefFuncs();

// Returns 0 and changes nothing when the version differs or either table pointer is null. globals
// is not checked. On success it returns REF_API_VERSION.
extern "C" __attribute__((visibility("default"))) int GetRefAPI(int version, ref_interface_t *funcs,
                                                                ref_api_t *engfuncs, ref_globals_t *globals) {
  // Another version, or no tables to exchange: nothing is copied or kept.
  if (version != REF_API_VERSION || funcs == nullptr || engfuncs == nullptr) return 0;

  *funcs = gReffuncs;
  // A copy, so later changes to the engine's own struct are not seen until GetRefAPI runs again.
  gEngfuncs = *engfuncs;
  gpGlobals = globals;

  gp_cl = reinterpret_cast<ref_client_t *>(gEngfuncs.EngineGetParm(PARM_GET_CLIENT_PTR, 0));
  gp_host = reinterpret_cast<ref_host_t *>(gEngfuncs.EngineGetParm(PARM_GET_HOST_PTR, 0));
  gp_movevars = reinterpret_cast<movevars_t *>(gEngfuncs.EngineGetParm(PARM_GET_MOVEVARS_PTR, 0));
  gp_dlights = reinterpret_cast<dlight_t *>(gEngfuncs.EngineGetParm(PARM_GET_DLIGHTS_PTR, 0));

  // Binds the engine's variables before R_Init can run, since R_Init writes through gl_vsync.
  R_BindEngineCvars();

  // Registered on every successful GetRefAPI, unlike R_Init's 40, which are guarded by
  // g_variablesRegistered.
  gEngfuncs.Cvar_RegisterVariable(&r_dlight_virtual_radius);
  gEngfuncs.Cvar_RegisterVariable(&r_lighting_extended);

  return REF_API_VERSION;
}
