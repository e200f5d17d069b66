// Every function the renderer hands to the engine or to the client library through its
// tables, with the signature of the slot it fills. Each part of the renderer defines
// its own; the binding (r_main.cpp) only gathers them.
#pragma once

#include "glrender/r_local.h"

// Life cycle, configuration and queries (r_main.cpp, r_params.cpp).
qboolean R_Init(void);
// Counterpart of R_Init in the engine's table; its slot takes no argument and returns nothing.
void R_Shutdown(void);
const char *R_GetConfigName(void);
qboolean R_SetDisplayTransform(ref_screen_rotation_t rotation, int offset_x, int offset_y, float scale_x,
                               float scale_y);
void R_ClearScreen(void);
void R_ProcessEntData(qboolean allocate, cl_entity_t *entities, int max_entities);
const byte *R_GetTextureOriginalBuffer(unsigned int texnum);
void CL_FillRGBA(int rendermode, float x, float y, float w, float h, byte r, byte g, byte b, byte a);
void R_SetSkyCloudsTextures(int solidskyTexture, int alphaskyTexture);
// The intptr_t result is wide enough to hold a pointer as well as an integer, so one slot can
// answer both kinds of query.
intptr_t GL_RefGetParm(int parm, int arg);
void R_GetDetailScaleForTexture(int texture, float *xScale, float *yScale);
void R_SetDetailScaleForTexture(int texture, float xScale, float yScale);
const char *GL_TextureName(unsigned int texnum);
const byte *GL_TextureData(unsigned int texnum);
void R_OverrideTextureSourceSize(unsigned int texnum, unsigned int srcWidth, unsigned int srcHeight);
void R_FillRenderAPI(render_api_t *api);
void R_FillTriAPI(triangleapi_t *api);
void MGUI_SetupDrawing(qboolean rect);
void R_GetExtraParmsForTexture(int texture, byte *red, byte *green, byte *blue, byte *density);
float R_GetFrameTime(void);
void R_SetCurrentEntity(cl_entity_t *entity);
void R_SetCurrentModel(model_t *model);
void *R_GetProcAddress(const char *name);

// Frame begin and end (r_frame.cpp).
void R_BeginFrame(qboolean clearScene);
// Defined in r_frame.cpp. If the screen render target has a framebuffer, its picture is blitted to
// the window at tr.offset_x and tr.offset_y, or drawn as a quad when blitting is unsupported. It
// then leaves the 2D mode that R_BeginFrame entered and has the engine swap buffers, so each
// R_BeginFrame must be matched by one R_EndFrame.
void R_EndFrame(void);

// GL state backend (gl_state.cpp).
void GL_SetRenderMode(int mode);
// The texture unit comes first; the fullbright and detail passes bind their layer texture on
// QORV_TEXTURE0.
void GL_Bind(int tmu, unsigned int texnum);
void GL_SelectTexture(int tmu);
void GL_LoadTexMatrixExt(const float *matrix);  // 16 floats, column-major
void GL_LoadIdentityTexMatrix(void);
void GL_CleanUpTextureUnits(int last);
void GL_TexGen(unsigned int coord, unsigned int mode);
void GL_TextureTarget(unsigned int target);
void GL_SetTexCoordArrayMode(unsigned int mode);

// Textures (gl_texture / gl_image).
void R_ShowTextures(void);
// When update is set, the load is asked to refresh a texture that already exists rather than
// create a new one.
int GL_LoadTextureFromBuffer(const char *name, rgbdata_t *pic, texFlags_t flags, qboolean update);
void GL_ProcessTexture(int texnum, float gamma, int topColor, int bottomColor);
int GL_CreateTexture(const char *name, int width, int height, const void *buffer, texFlags_t flags);
int GL_FindTexture(const char *name);
int GL_LoadTexture(const char *name, const byte *buffer, size_t size, int flags);
void GL_FreeTexture(unsigned int texnum);
void GL_UpdateTexture(int texnum, int cols, int rows, int width, int height, const byte *buffer, pixformat_t kind);
int GL_LoadTextureArray(const char **names, int flags);
int GL_CreateTextureArray(const char *name, int width, int height, int depth, const void *buffer, texFlags_t flags);
void GL_UpdateTexSize(int texnum, int width, int height, int depth);

// 2D (gl_draw).
void R_Set2DMode(qboolean enable);
void R_Set2DOffset(float x, float y);
void R_DrawStretchPic(float x, float y, float w, float h, float s1, float t1, float s2, float t2, int texnum);

// Statistics and screenshots (gl_stats / gl_screenshot).
void GL_BackendStartFrame(void);
void GL_BackendEndFrame(void);
qboolean VID_ScreenShot(const char *filename, int shot_type);
qboolean VID_CubemapShot(const char *base, int size, const float *vieworg, qboolean skyshot);
// Writes into out and is bounded by size; the qboolean result tells whether a message was
// produced.
qboolean R_SpeedsMessage(char *out, size_t size);

// Triangle interface (gl_triapi).
void TriRenderMode(int mode);
void TriBegin(int primitiveCode);
void TriEnd(void);
void _TriColor4f(float r, float g, float b, float a);
void _TriColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void TriVertex3fv(float *worldPnt);
void TriVertex3f(float x, float y, float z);
void TriCullFace(TRICULLSTYLE style);
void TriTexCoord2f(float u, float v);
void TriFog(float *flFogColor, float flStart, float flEnd, int bOn);
void TriGetMatrix(const int pname, float *matrix);
void TriFogParams(float flDensity, int iFogSkybox);

// Scene drawing.
void R_GammaChanged(qboolean do_reset_gamma);
void R_RenderScene(void);
void R_PushScene(void);
void R_PopScene(void);
// Defined in r_fog.cpp. True re-enables GL fog only when glState.isFogEnabled is set and gl_fog is
// non-zero. False disables it only when glState.isFogEnabled is set, so fog turned on outside that
// flag stays on.
void R_AllowFog(qboolean allowed);
qboolean R_AddEntity(cl_entity_t *ent, int kind);
void R_SetupSky(int *skyboxTextures);
int R_WorldToScreen(const vec3_t world, vec3_t screen);
colorVec R_LightPoint(const vec3_t point);
// Paired with R_DecalRemoveAll, R_CreateDecalList and R_ClearAllDecals, which act on the pool
// declared in r_decals.h.
void R_DecalShoot(int textureIndex, int entityIndex, int modelIndex, vec3_t pos, int flags, float scale);
void R_DecalRemoveAll(int texture);
int R_CreateDecalList(decallist_t *pList);
void R_ClearAllDecals(qboolean includePermanent);
float R_StudioEstimateFrame(cl_entity_t *e, mstudioseqdesc_t *pseqdesc, double time);
void R_StudioLerpMovement(cl_entity_t *e, double time, vec3_t origin, vec3_t angles);
int R_StudioFillAPI(engine_studio_api_t *api, r_studio_interface_t *draw);
void R_StudioSetDrawInterface(r_studio_interface_t *draw);
void GL_SubdivideSurface(model_t *mod, msurface_t *fa);
void CL_RunLightStyles(lightstyle_t *ls);
qboolean Mod_ProcessRenderData(model_t *mod, qboolean create, const byte *buffer, size_t buffersize);
void Mod_StudioLoadTextures(model_t *mod, studiohdr_t *header);
// Receives the particle list with a frame time and a size; CL_DrawTracers and CL_DrawBeams take
// their own lists the same way.
void CL_DrawParticles(double frametime, particle_t *particles, float partsize);
void CL_DrawTracers(double frametime, particle_t *tracers);
void CL_DrawBeams(int fTrans, BEAM *beams);
void R_RenderFrame(const ref_viewpass_t *rvp);
void Mod_SetOrthoBounds(const float *mins, const float *maxs);
byte *Mod_GetCurrentVis(void);
void R_NewMap(void);
void R_ClearScene(void);
void DrawSingleDecal(decal_t *pDecal, msurface_t *fa);
float *R_DecalSetupVerts(decal_t *pDecal, msurface_t *surf, int texture, int *outCount);
void R_EntityRemoveDecals(model_t *mod);
// Draws particles for a view pass; trans_pass chooses whether this call is the translucent pass.
void CL_DrawParticlesExternal(const ref_viewpass_t *rvp, qboolean trans_pass, float frametime);
colorVec R_LightVec(const float *start, const float *end, float *lightspot, float *lightvec);
mstudiotex_t *R_StudioGetTexture(cl_entity_t *e);
// The reverse of R_WorldToScreen: takes a screen point and writes a world point.
void R_ScreenToWorld(float *screen, float *world);
