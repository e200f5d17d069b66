// The null renderer: every slot of the renderer interface filled with a stub that keeps
// no state. The only thing it asks of the engine is a software video context at start.
#include "engine/ref_api.h"

namespace {

// Being a namespace-scope object, it starts zeroed, so every slot is null until GetRefAPI copies
// the engine's table; the check in R_Init depends on that.
ref_api_t gEngfuncs;  // the engine's table, copied at binding

qboolean R_Init(void) {
  // A failed request still leaves a usable null renderer: nothing here draws.
  if (gEngfuncs.R_Init_Video != nullptr) gEngfuncs.R_Init_Video(REF_SOFTWARE);
  // Reports success whether or not the video request worked; its result is not read.
  return true;
}

// Slots whose stubs ignore their one argument (or have none) share a body by its type.
void R_SimpleStub(void) {}
// R_GammaChanged, R_BeginFrame, R_AllowFog, R_Set2DMode and R_ClearAllDecals all point here.
void R_SimpleStubBool(qboolean) {}
// GL_SetRenderMode, R_DecalRemoveAll, TriRenderMode and Begin share this body.
void R_SimpleStubInt(int) {}
// Only GL_FreeTexture points here.
void R_SimpleStubUInt(unsigned int) {}

// Accepts any rotation and scale by answering true while changing nothing.
qboolean R_SetDisplayTransform(ref_screen_rotation_t, int, int, float, float) { return true; }
// No configuration name exists, so the caller gets null.
const char *R_GetConfigName(void) { return nullptr; }
void GL_SetupAttributes(int) {}
// Answers true for every entity, although none is stored.
qboolean R_AddEntity(cl_entity_t *, int) { return true; }
void R_ProcessEntData(qboolean, cl_entity_t *, int) {}
// No texture is ever created, so every texture query below answers null or index 0.
const byte *R_GetTextureOriginalBuffer(unsigned int) { return nullptr; }
int GL_LoadTextureFromBuffer(const char *, rgbdata_t *, texFlags_t, qboolean) { return 0; }
void GL_ProcessTexture(int, float, int, int) {}
void R_SetupSky(int *) {}
void R_Set2DOffset(float, float) {}
void R_DrawStretchPic(float, float, float, float, float, float, float, float, int) {}
void FillRGBA(int, float, float, float, float, byte, byte, byte, byte) {}

// Zeroes the output so the caller never reads uninitialised coordinates; the point itself is
// ignored.
int WorldToScreen(const vec3_t, vec3_t screen) {
  screen[0] = screen[1] = screen[2] = 0.0f;
  return 0;
}

// No frame is ever drawn, so both screenshot kinds report failure without writing a file.
qboolean VID_ScreenShot(const char *, int) { return false; }
qboolean VID_CubemapShot(const char *, int, const float *, qboolean) { return false; }
// Light at any point is black, with every component zero.
colorVec R_LightPoint(const vec3_t) { return colorVec{0, 0, 0, 0}; }
void R_DecalShoot(int, int, int, vec3_t, int, float) {}
// No decals exist, so 0 is returned and the list is not written.
int R_CreateDecalList(decallist_t *) { return 0; }
float R_StudioEstimateFrame(cl_entity_t *, mstudioseqdesc_t *, double) { return 0.0f; }
void R_StudioLerpMovement(cl_entity_t *, double, vec3_t, vec3_t) {}
// Answers 0 and leaves both tables as passed.
int R_StudioFillAPI(engine_studio_api_t *, r_studio_interface_t *) { return 0; }
void R_StudioSetDrawInterface(r_studio_interface_t *) {}
void R_SetSkyCloudsTextures(int, int) {}
void GL_SubdivideSurface(model_t *, msurface_t *) {}
void CL_RunLightStyles(lightstyle_t *) {}
// Answers true for every model without reading its bytes.
qboolean Mod_ProcessRenderData(model_t *, qboolean, const byte *, size_t) { return true; }
void Mod_StudioLoadTextures(model_t *, studiohdr_t *) {}
void CL_DrawParticles(double, particle_t *, float) {}
void CL_DrawTracers(double, particle_t *) {}
void CL_DrawBeams(int, BEAM *) {}

intptr_t RefGetParm(int parm, int) {
  // The context type is the one question a null renderer can answer; nothing is passed
  // on to the engine.
  return parm == PARM_GL_CONTEXT_TYPE ? CONTEXT_TYPE_SOFTWARE : 0;
}

// Both scales are set to 1, and a null pointer is skipped rather than written through.
void R_GetDetailScaleForTexture(int, float *xScale, float *yScale) {
  if (xScale != nullptr) *xScale = 1.0f;
  if (yScale != nullptr) *yScale = 1.0f;
}

void R_SetDetailScaleForTexture(int, float, float) {}
int GL_CreateTexture(const char *, int, int, const void *, texFlags_t) { return 0; }
int GL_FindTexture(const char *) { return 0; }
const char *GL_TextureName(unsigned int) { return nullptr; }
const byte *GL_TextureData(unsigned int) { return nullptr; }
int GL_LoadTexture(const char *, const byte *, size_t, int) { return 0; }
void R_OverrideTextureSourceSize(unsigned int, unsigned int, unsigned int) {}
void GL_UpdateTexture(int, int, int, int, int, const byte *, pixformat_t) {}
void GL_Bind(int, unsigned int) {}
void GL_RenderFrame(const ref_viewpass_t *) {}
void GL_OrthoBounds(const float *, const float *) {}
// No speeds text exists: the buffer is not written and false is returned.
qboolean R_SpeedsMessage(char *, size_t) { return false; }
byte *Mod_GetCurrentVis(void) { return nullptr; }
void Color4f(float, float, float, float) {}
void Color4ub(unsigned char, unsigned char, unsigned char, unsigned char) {}
void Vertex3fv(float *) {}
void Vertex3f(float, float, float) {}
void CullFace(TRICULLSTYLE) {}
// Both API tables are left exactly as the caller passed them.
void R_FillRenderAPI(render_api_t *) {}
void R_FillTriAPI(triangleapi_t *) {}
void MGUI_SetupDrawing(qboolean) {}

// The renderer's table, filled by slot name.
constexpr ref_interface_t RefFuncs() {
  // Value-initialised, so any slot not assigned below stays null.
  ref_interface_t t{};
  t.R_Init = R_Init;
  // Nothing was allocated, so shutdown has nothing to free.
  t.R_Shutdown = R_SimpleStub;
  t.R_GetConfigName = R_GetConfigName;
  t.R_SetDisplayTransform = R_SetDisplayTransform;
  t.GL_SetupAttributes = GL_SetupAttributes;
  t.GL_InitExtensions = R_SimpleStub;
  t.GL_ClearExtensions = R_SimpleStub;
  t.R_GammaChanged = R_SimpleStubBool;
  t.R_BeginFrame = R_SimpleStubBool;
  t.R_RenderScene = R_SimpleStub;
  t.R_EndFrame = R_SimpleStub;
  t.R_PushScene = R_SimpleStub;
  t.R_PopScene = R_SimpleStub;
  t.GL_BackendStartFrame = R_SimpleStub;
  t.GL_BackendEndFrame = R_SimpleStub;
  t.R_ClearScreen = R_SimpleStub;
  t.R_AllowFog = R_SimpleStubBool;
  t.GL_SetRenderMode = R_SimpleStubInt;
  t.R_AddEntity = R_AddEntity;
  t.R_ProcessEntData = R_ProcessEntData;
  t.R_ShowTextures = R_SimpleStub;
  t.R_GetTextureOriginalBuffer = R_GetTextureOriginalBuffer;
  t.GL_LoadTextureFromBuffer = GL_LoadTextureFromBuffer;
  t.GL_ProcessTexture = GL_ProcessTexture;
  t.R_SetupSky = R_SetupSky;
  t.R_Set2DMode = R_SimpleStubBool;
  t.R_Set2DOffset = R_Set2DOffset;
  t.R_DrawStretchPic = R_DrawStretchPic;
  t.FillRGBA = FillRGBA;
  t.WorldToScreen = WorldToScreen;
  t.VID_ScreenShot = VID_ScreenShot;
  t.VID_CubemapShot = VID_CubemapShot;
  t.R_LightPoint = R_LightPoint;
  t.R_DecalShoot = R_DecalShoot;
  t.R_DecalRemoveAll = R_SimpleStubInt;
  t.R_CreateDecalList = R_CreateDecalList;
  t.R_ClearAllDecals = R_SimpleStubBool;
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
  t.RefGetParm = RefGetParm;
  t.R_GetDetailScaleForTexture = R_GetDetailScaleForTexture;
  t.R_SetDetailScaleForTexture = R_SetDetailScaleForTexture;
  t.GL_CreateTexture = GL_CreateTexture;
  t.GL_FindTexture = GL_FindTexture;
  t.GL_TextureName = GL_TextureName;
  t.GL_TextureData = GL_TextureData;
  t.GL_LoadTexture = GL_LoadTexture;
  t.GL_FreeTexture = R_SimpleStubUInt;
  t.R_OverrideTextureSourceSize = R_OverrideTextureSourceSize;
  t.GL_UpdateTexture = GL_UpdateTexture;
  t.GL_Bind = GL_Bind;
  t.GL_RenderFrame = GL_RenderFrame;
  t.GL_OrthoBounds = GL_OrthoBounds;
  t.R_SpeedsMessage = R_SpeedsMessage;
  t.Mod_GetCurrentVis = Mod_GetCurrentVis;
  t.R_NewMap = R_SimpleStub;
  t.R_ClearScene = R_SimpleStub;
  t.TriRenderMode = R_SimpleStubInt;
  t.Begin = R_SimpleStubInt;
  t.End = R_SimpleStub;
  t.Color4f = Color4f;
  t.Color4ub = Color4ub;
  t.Vertex3fv = Vertex3fv;
  t.Vertex3f = Vertex3f;
  t.CullFace = CullFace;
  t.R_FillRenderAPI = R_FillRenderAPI;
  t.R_FillTriAPI = R_FillTriAPI;
  t.MGUI_SetupDrawing = MGUI_SetupDrawing;
  return t;
}

// RefFuncs is constexpr, so this table can be built during constant initialisation and is filled
// before any GetRefAPI call.
const ref_interface_t gReffuncs = RefFuncs();

}  // namespace

// C linkage and default visibility let the engine find this entry point by its plain name in the
// shared library.
extern "C" __attribute__((visibility("default"))) int GetRefAPI(int version, ref_interface_t *funcs,
                                                                ref_api_t *engfuncs, ref_globals_t *globals) {
  // Another version, or no tables to exchange: nothing is copied. The globals are not kept.
  if (version != REF_API_VERSION || funcs == nullptr || engfuncs == nullptr) return 0;
  *funcs = gReffuncs;
  // Struct assignment takes a snapshot: later changes to the engine's table are not seen here.
  gEngfuncs = *engfuncs;
  // Returning the version tells the caller the exchange succeeded; 0 above tells it the exchange
  // was refused.
  return REF_API_VERSION;
}
