// The null renderer: every slot of the renderer interface filled with a stub that keeps
// no state. The only thing it asks of the engine is a software video context at start.
#include "engine/ref_api.h"

namespace {

ref_api_t gEngfuncs;  // the engine's table, copied at binding

qboolean R_Init(void) {
  // A failed request still leaves a usable null renderer: nothing here draws.
  if (gEngfuncs.R_Init_Video != nullptr) gEngfuncs.R_Init_Video(REF_SOFTWARE);
  return true;
}

// Slots whose stubs ignore their one argument (or have none) share a body by its type.
void R_SimpleStub(void) {}
void R_SimpleStubBool(qboolean) {}
void R_SimpleStubInt(int) {}
void R_SimpleStubUInt(unsigned int) {}

qboolean R_SetDisplayTransform(ref_screen_rotation_t, int, int, float, float) { return true; }
const char *R_GetConfigName(void) { return nullptr; }
void GL_SetupAttributes(int) {}
qboolean R_AddEntity(cl_entity_t *, int) { return true; }
void R_ProcessEntData(qboolean, cl_entity_t *, int) {}
const byte *R_GetTextureOriginalBuffer(unsigned int) { return nullptr; }
int GL_LoadTextureFromBuffer(const char *, rgbdata_t *, texFlags_t, qboolean) { return 0; }
void GL_ProcessTexture(int, float, int, int) {}
void R_SetupSky(int *) {}
void R_Set2DOffset(float, float) {}
void R_DrawStretchPic(float, float, float, float, float, float, float, float, int) {}
void FillRGBA(int, float, float, float, float, byte, byte, byte, byte) {}

int WorldToScreen(const vec3_t, vec3_t screen) {
  screen[0] = screen[1] = screen[2] = 0.0f;
  return 0;
}

qboolean VID_ScreenShot(const char *, int) { return false; }
qboolean VID_CubemapShot(const char *, int, const float *, qboolean) { return false; }
colorVec R_LightPoint(const vec3_t) { return colorVec{0, 0, 0, 0}; }
void R_DecalShoot(int, int, int, vec3_t, int, float) {}
int R_CreateDecalList(decallist_t *) { return 0; }
float R_StudioEstimateFrame(cl_entity_t *, mstudioseqdesc_t *, double) { return 0.0f; }
void R_StudioLerpMovement(cl_entity_t *, double, vec3_t, vec3_t) {}
int R_StudioFillAPI(engine_studio_api_t *, r_studio_interface_t *) { return 0; }
void R_StudioSetDrawInterface(r_studio_interface_t *) {}
void R_SetSkyCloudsTextures(int, int) {}
void GL_SubdivideSurface(model_t *, msurface_t *) {}
void CL_RunLightStyles(lightstyle_t *) {}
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
qboolean R_SpeedsMessage(char *, size_t) { return false; }
byte *Mod_GetCurrentVis(void) { return nullptr; }
void Color4f(float, float, float, float) {}
void Color4ub(unsigned char, unsigned char, unsigned char, unsigned char) {}
void Vertex3fv(float *) {}
void Vertex3f(float, float, float) {}
void CullFace(TRICULLSTYLE) {}
void R_FillRenderAPI(render_api_t *) {}
void R_FillTriAPI(triangleapi_t *) {}
void MGUI_SetupDrawing(qboolean) {}

const ref_interface_t gReffuncs = {
    R_Init,
    R_SimpleStub,  // R_Shutdown
    R_GetConfigName,
    R_SetDisplayTransform,
    GL_SetupAttributes,
    R_SimpleStub,      // GL_InitExtensions
    R_SimpleStub,      // GL_ClearExtensions
    R_SimpleStubBool,  // R_GammaChanged
    R_SimpleStubBool,  // R_BeginFrame
    R_SimpleStub,      // R_RenderScene
    R_SimpleStub,      // R_EndFrame
    R_SimpleStub,      // R_PushScene
    R_SimpleStub,      // R_PopScene
    R_SimpleStub,      // GL_BackendStartFrame
    R_SimpleStub,      // GL_BackendEndFrame
    R_SimpleStub,      // R_ClearScreen
    R_SimpleStubBool,  // R_AllowFog
    R_SimpleStubInt,   // GL_SetRenderMode
    R_AddEntity,
    R_ProcessEntData,
    R_SimpleStub,  // R_ShowTextures
    R_GetTextureOriginalBuffer,
    GL_LoadTextureFromBuffer,
    GL_ProcessTexture,
    R_SetupSky,
    R_SimpleStubBool,  // R_Set2DMode
    R_Set2DOffset,
    R_DrawStretchPic,
    FillRGBA,
    WorldToScreen,
    VID_ScreenShot,
    VID_CubemapShot,
    R_LightPoint,
    R_DecalShoot,
    R_SimpleStubInt,  // R_DecalRemoveAll
    R_CreateDecalList,
    R_SimpleStubBool,  // R_ClearAllDecals
    R_StudioEstimateFrame,
    R_StudioLerpMovement,
    R_StudioFillAPI,
    R_StudioSetDrawInterface,
    R_SetSkyCloudsTextures,
    GL_SubdivideSurface,
    CL_RunLightStyles,
    Mod_ProcessRenderData,
    Mod_StudioLoadTextures,
    CL_DrawParticles,
    CL_DrawTracers,
    CL_DrawBeams,
    RefGetParm,
    R_GetDetailScaleForTexture,
    R_SetDetailScaleForTexture,
    GL_CreateTexture,
    GL_FindTexture,
    GL_TextureName,
    GL_TextureData,
    GL_LoadTexture,
    R_SimpleStubUInt,  // GL_FreeTexture
    R_OverrideTextureSourceSize,
    GL_UpdateTexture,
    GL_Bind,
    GL_RenderFrame,
    GL_OrthoBounds,
    R_SpeedsMessage,
    Mod_GetCurrentVis,
    R_SimpleStub,     // R_NewMap
    R_SimpleStub,     // R_ClearScene
    R_SimpleStubInt,  // TriRenderMode
    R_SimpleStubInt,  // Begin
    R_SimpleStub,     // End
    Color4f,
    Color4ub,
    Vertex3fv,
    Vertex3f,
    CullFace,
    R_FillRenderAPI,
    R_FillTriAPI,
    MGUI_SetupDrawing,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int GetRefAPI(int version, ref_interface_t *funcs,
                                                                ref_api_t *engfuncs, ref_globals_t *globals) {
  // Another version, or no tables to exchange: nothing is copied. The globals are not kept.
  if (version != REF_API_VERSION || funcs == nullptr || engfuncs == nullptr) return 0;
  *funcs = gReffuncs;
  gEngfuncs = *engfuncs;
  return REF_API_VERSION;
}
