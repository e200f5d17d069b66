// Alias (vertex-animated) models: the skins and display lists built when the engine has
// loaded one (r_alias_load.cpp, r_alias_mesh.cpp) and their drawing (r_alias_draw.cpp).
#pragma once

#include "engine/alias.h"
#include "glrender/r_local.h"

// The model file as it lies in the engine's buffer: the header, then the skins, the
// texture coordinates and the triangles.
#define ALIAS_FILE_HEADER_SIZE 84
#define ALIAS_SKIN_SINGLE 0
#define ALIAS_SKIN_GROUP 1

typedef struct {
  int32_t onseam;
  int32_t s;
  int32_t t;
} stvert_t;

typedef struct {
  int32_t facesfront;
  int32_t vertindex[3];
} dtriangle_t;

static_assert(sizeof(stvert_t) == 12, "stvert_t is 12 bytes");
static_assert(sizeof(dtriangle_t) == 16, "dtriangle_t is 16 bytes");

// Limits of the display-list builder's working buffers.
#define MAX_ALIAS_VERTS 2048
#define MAX_ALIAS_TRIS 4096
#define MAX_ALIAS_ORDER 8192
#define MAX_ALIAS_COMMANDS 8192
#define MAX_ALIAS_STRIP 128

// The per-draw state.
typedef struct {
  double time;
  double frametime;
  int framecount;
  qboolean interpolate;
  float ambientlight;
  float shadelight;
  vec3_t lightvec;
  vec3_t lightvec_local;
  vec3_t lightspot;
  vec3_t lightcolor;
  int oldpose;
  int newpose;
  float lerpfrac;
} alias_draw_state_t;

extern alias_draw_state_t g_alias;
// The header being built (null between builds) or drawn.
extern aliashdr_t *m_pAliasHeader;

// Builds poseverts, commands and posedata of m_pAliasHeader from the file's texture
// coordinates and triangles (already checked: vertex numbers below numverts). False,
// with the reason in *why, when a list would outgrow its buffer; nothing is kept then.
// The file's records may lie at any byte offset: they are copied, never read in place.
bool GL_MakeAliasModelDisplayLists(model_t *m, const void *stverts, const void *triangles, const char **why);

// The image record of one skin (an engine copy, freed with FS_FreeImage); a model named
// "player" also gains a "DM_Skin" copy of it. `mod` may be null (luma images).
rgbdata_t *Mod_CreateSkinData(model_t *mod, const byte *data, int width, int height);

// The inner steps of drawing, for the renderer's tests.
void R_SetupAliasFrame(cl_entity_t *e, aliashdr_t *paliashdr);
float R_AliasLightIndexToLevel(float illum);  // illumination to the level lv of one vertex
void R_AliasLighting(float *lv, const vec3_t normal);
