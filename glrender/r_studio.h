// The renderer's studio drawing state: the one record the studio table's slots expose
// (bones, lights, arrays of the submodel being drawn, the per-player model cache) and
// the module state beside it. Everything runs on the renderer's thread.
#pragma once

#include "engine/studio.h"
#include "engine/studio_api.h"
#include "glrender/r_local.h"

#define MAX_STUDIO_BONES 128
#define MAX_STUDIO_MESHES 256
#define MAX_STUDIO_VERTS 16384
#define MAX_STUDIO_ELEMS 98304
#define MAX_STUDIO_LOCAL_LIGHTS 4
#define MAX_STUDIO_PLAYER_MODELS 32

typedef struct sortedmesh_s {
  mstudiomesh_t *mesh;
  int flags;
} sortedmesh_t;

typedef struct player_model_s {
  char name[260];       // the player's model name last seen
  char modelname[260];  // the path built from it
  model_t *model;       // the model in use
} player_model_t;

typedef struct studio_draw_state_s {
  double time;
  double frametime;
  int framecount;  // incremented per drawn studio entity; keys the per-bone caches
  bool interpolate;
  int rendermode;
  float rotationmatrix[3][4];
  float bonestransform[MAX_STUDIO_BONES][3][4];
  float lighttransform[MAX_STUDIO_BONES][3][4];
  float worldtransform[MAX_STUDIO_BONES][3][4];
  float cached_bonestransform[MAX_STUDIO_BONES][3][4];
  float cached_lighttransform[MAX_STUDIO_BONES][3][4];
  char cached_bonenames[MAX_STUDIO_BONES][32];
  int cached_numbones;
  sortedmesh_t meshes[MAX_STUDIO_MESHES];
  float verts[MAX_STUDIO_VERTS][3];
  float norms[MAX_STUDIO_VERTS][3];
  float ambientlight;
  float shadelight;
  float lightvec[3];
  float lightspot[3];
  float lightcolor[3];
  float blightvec[MAX_STUDIO_BONES][3];
  float lightvalues[MAX_STUDIO_VERTS][3];
  float chrome_origin[3];
  float chrome[MAX_STUDIO_VERTS][2];
  float chromeright[MAX_STUDIO_BONES][3];
  float chromeup[MAX_STUDIO_BONES][3];
  int chromeage[MAX_STUDIO_BONES];
  int normaltable[MAX_STUDIO_VERTS];
  int numlocallights;
  int lightage[MAX_STUDIO_BONES];
  dlight_t *locallight[MAX_STUDIO_LOCAL_LIGHTS];
  int locallightcolor[MAX_STUDIO_LOCAL_LIGHTS][3];
  float lightpos[MAX_STUDIO_VERTS][MAX_STUDIO_LOCAL_LIGHTS][4];
  float lightbonepos[MAX_STUDIO_BONES][MAX_STUDIO_LOCAL_LIGHTS][3];
  float locallightR2[MAX_STUDIO_LOCAL_LIGHTS];
  player_model_t player_models[MAX_STUDIO_PLAYER_MODELS];
  float arrayverts[MAX_STUDIO_VERTS][3];
  float arraycoord[MAX_STUDIO_VERTS][2];
  uint16_t arrayelems[MAX_STUDIO_ELEMS];
  uint8_t arraycolor[MAX_STUDIO_VERTS][4];
  unsigned int numverts;
  unsigned int numelems;
} studio_draw_state_t;

extern studio_draw_state_t g_studio;

// Module state beside g_studio.
extern studiohdr_t *m_pStudioHeader;
extern mstudiobodyparts_t *m_pBodyPart;
extern mstudiomodel_t *m_pSubModel;
extern player_info_t *m_pPlayerInfo;
extern bool m_fDoRemap;
extern int g_nForceFaceFlags;
extern int g_nFaceFlags;
extern int g_nTopColor, g_nBottomColor;
extern float m_flGaitMovement;
extern r_studio_interface_t *pStudioDraw;
extern cvar_t *cl_righthand;

// The table's small slots (r_studio_api.cpp).
cl_entity_t *pfnGetCurrentEntity(void);
player_info_t *pfnPlayerInfo(int index);
entity_state_t *R_StudioGetPlayerState(int index);
void pfnGetEngineTimes(int *framecount, double *current, double *old);
void pfnGetViewInfo(float *origin, float *upv, float *rightv, float *forwardv);
void pfnGetModelCounters(int **s, int **a);
void R_StudioSetupModel(int bodypart, void **ppbodypart, void **ppsubmodel);
void pfnStudioDynamicLight(cl_entity_t *ent, alight_t *plight);
int R_StudioGetForceFaceFlags(void);
void R_StudioSetForceFaceFlags(int flags);
void R_StudioSetHeader(void *header);
void R_StudioSetRenderModel(model_t *model);
void R_StudioSetChromeOrigin(void);
void R_StudioSetRenderamt(int iRenderamt);
void R_StudioSetCullState(int iCull);

// Bones and animation.
int R_StudioCheckBBox(void);
void R_StudioClientEvents(void);
// Lighting, skins and textures.
void R_StudioEntityLight(alight_t *plight);
void R_StudioSetupLighting(alight_t *plight);
void R_StudioSetupSkin(void *ptexturehdr, int index);
void R_StudioSetRemapColors(int top, int bottom);
// Mesh submission.
void R_StudioDrawPoints(void);
void GL_StudioDrawShadow(void);
void GL_StudioSetRenderMode(int rendermode);
void R_StudioRenderShadow(int iSprite, float *p1, float *p2, float *p3, float *p4);
// Render passes and debug views.
void R_StudioDrawHulls(void);
void R_StudioDrawAbsBBox(void);
void R_StudioDrawBones(void);
void R_StudioDrawAttachments(void);
void R_StudioDrawLightDirection(void);
// After an additive or alpha overlay: triangle mode normal, GL_MODULATE, fog back on when
// allowed, blending off, depth writes on.
void R_StudioResetTriangleState(void);
void R_StudioSetupRenderer(int rendermode);
void R_StudioRestoreRenderer(void);
// Entity drawing.
model_t *R_StudioSetupPlayerModel(int index);
int R_StudioDrawModel(int flags);
int R_StudioDrawPlayer(int flags, entity_state_t *pplayer);
// Bones and animation (r_studio_bones.cpp).
void R_StudioSetUpTransform(cl_entity_t *e);
void R_StudioSetupBones(cl_entity_t *e);
void R_StudioMergeBones(cl_entity_t *e, model_t *model);
void R_StudioSaveBones(void);
void R_StudioCalcAttachments(void);
int R_StudioComputeBBox(vec3_t *points);
// Lighting (r_studio_light.cpp).
void R_LightStrength(int bone, const float vert[3], float light[MAX_STUDIO_LOCAL_LIGHTS][4]);
void R_StudioLighting(float *lv, int bone, int flags, const float normal[3]);
void R_StudioSetColorArray(const short *tricmd, const float normal[3], byte *colour);
void R_StudioSetupChrome(float *chrome, int bone, const float normal[3]);
// Mesh submission (r_studio_draw.cpp).
float R_StudioHalfToFloat(uint16_t h);
void R_StudioComputeSkinMatrix(const mstudioboneweight_t *w, float out[3][4]);
int R_StudioBuildIndices(bool strip, int state);
// Render passes (r_studio_passes.cpp).
void R_StudioRenderFinal(void);
void R_StudioRenderModel(void);
// Textures (r_studio_textures.cpp).
void R_StudioLoadTexture(model_t *model, studiohdr_t *header, mstudiotexture_t *texture);
// The one check of a model (r_studio_check.cpp): the kept verdict on a header, with one
// console error naming the model and the defect when it fails.
bool R_StudioHeaderIsSound(const char *name, const studiohdr_t *header);
const char *R_StudioModelDefect(const studiohdr_t *header, char *out, size_t size);
class StudioStreamFrames;
// The part of it that walks the value streams of group 0, reading them through `frames`.
const char *R_StudioStreamsDefect(const studiohdr_t *header, StudioStreamFrames &frames, char *out, size_t size);
// Drops the kept verdict on a header the engine is about to free.
void R_StudioForgetHeader(const studiohdr_t *header);
const char *R_StudioSubmodelDefect(const studiohdr_t *header, const mstudiomodel_t *submodel, char *out, size_t size);
