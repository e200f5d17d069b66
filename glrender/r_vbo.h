// The world's vertex buffers: every ordinary world surface copied once into static
// buffers grouped by lightmap page and texture, drawn each frame with one indexed call
// per group (r_vbo.cpp builds, r_vbo_draw.cpp draws), the surfaces a dynamic light
// touches relit into the "*dlight" page (r_vbo_dlight.cpp), and the decals of buffered
// surfaces from a decal buffer (r_vbo_decals.cpp).
#pragma once

#include <stdint.h>

#include "glrender/r_decals.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"

#define VBO_MAX_ARRAY_VERTS 65535  // uint16 indices
#define VBO_INDICES_PER_VERT 6
#define MAX_RENDER_DECALS 4096
#define DECAL_VBO_VERTS 8         // vertices of one decal slot in the decal buffer
#define DECAL_DLIGHT_VERTS 32     // vertices of one lit-decal block
#define DECAL_DLIGHT_BLOCKS 4096  // one block per decal of the pool
#define VBO_DLIGHT_TC_SPLIT 65536

typedef uint16_t vboindex_t;

typedef struct vbovertex_s {
  float pos[3];
  float gl_tc[2];
  float lm_tc[2];
} vbovertex_t;
static_assert(sizeof(vbovertex_t) == 28, "seven floats of a polygon vertex, the buffers' stride");

typedef struct vboarray_s {
  unsigned int glindex;
  int array_len;
  vbovertex_t *array;
  struct vboarray_s *next;
} vboarray_t;

typedef struct vbotexture_s {
  vboindex_t *indexarray;
  unsigned int curindex;
  unsigned int firstindex;
  unsigned int len;
  struct vbotexture_s *next;
  msurface_t *dlightchain;
  vboarray_t *vboarray;
  unsigned int lightmaptexturenum;
} vbotexture_t;

typedef struct vbosurfdata_s {
  vbotexture_t *vbotexture;
  unsigned int texturenum;
  unsigned int startindex;
} vbosurfdata_t;

typedef struct vbodecal_s {
  int numVerts;
} vbodecal_t;

typedef struct vbodecaldata_s {
  vbodecal_t decals[MAX_RENDER_DECALS];
  vbovertex_t decalarray[MAX_RENDER_DECALS * DECAL_VBO_VERTS];
  unsigned int decalvbo;
  msurface_t **lm;
} vbodecaldata_t;

typedef struct vbo_static_s {
  poolhandle_t mempool;
  vbodecaldata_t *decaldata;
  vbotexture_t *textures;
  vbosurfdata_t *surfdata;
  vboarray_t *arraylist;
  vboindex_t *dlight_index;
  float (*dlight_tc)[2];
  unsigned int dlight_vbo;
  vbovertex_t decal_dlight[DECAL_DLIGHT_BLOCKS * DECAL_DLIGHT_VERTS];
  unsigned int decal_dlight_vbo;
  int decal_numverts[DECAL_DLIGHT_BLOCKS];
  int minlightmap, maxlightmap, mintexture, maxtexture;
  int minarraysplit_tex, maxarraysplit_tex, minarraysplit_lm, maxarraysplit_lm;
  qboolean enabled;
  // Sizes the bounds are checked against.
  int pages;
  int numtextures;
  int numsurfaces;
  int dlight_tc_len;
  unsigned int dlight_index_len;
} vbo_static_t;

typedef struct multitexturestate_s {
  int tmu_gl;
  int tmu_dt;
  int tmu_lm;
  qboolean details_enabled;
  int lm;
  qboolean skiptexture;
  gl_texture_t *glt;
} multitexturestate_t;

enum { VBO_ARRAY_NONE, VBO_ARRAY_STATIC, VBO_ARRAY_DECAL, VBO_ARRAY_DLIGHT, VBO_ARRAY_DECAL_DLIGHT };
enum { VBO_TEXTURE_NONE, VBO_TEXTURE_MAIN, VBO_TEXTURE_DECAL };
enum { VBO_LIGHTMAP_NONE, VBO_LIGHTMAP_STATIC, VBO_LIGHTMAP_DYNAMIC };

typedef struct arraystate_s {
  int astate;
  int tstate;
  int lstate;
  int itexture;
  qboolean decal_mode;
} arraystate_t;

extern vbo_static_t vbos;
extern multitexturestate_t mtst;
extern arraystate_t vboarray;

// Builds and frees (r_vbo.cpp).
void R_GenerateVBO(void);
void R_ClearVBO(void);
qboolean R_AddSurfToVBO(msurface_t *surf, qboolean buildlightmap);
void R_AddDecalVBO(decal_t *decal, msurface_t *surf);  // the buffers' copy of a new decal
// The group of page k and world texture j.
static inline vbotexture_t *R_VBOGroup(int k, int j) { return &vbos.textures[k * vbos.numtextures + j]; }

// Drawing (r_vbo_draw.cpp).
void R_DrawVBO(qboolean drawlightmap);
void R_SetupVBOArrayStatic(vboarray_t *vbo, qboolean drawlightmap);
texture_t *R_SetupVBOTexture(texture_t *tex, int j);
void R_EnableDetail(void);
void R_DisableDetail(void);
void R_AdditionalPasses(vboarray_t *vbo, int count, const void *indices, texture_t *tex, qboolean resetvbo,
                        size_t offset, unsigned int minindex, unsigned int maxindex);
void R_SetupVBOArrayDecal(qboolean drawlightmap);
// The colour the emulation multiplies the buffered world by: the doubling of the
// lightmap unit under overbright, with the 2/3 of overbright mode 1 folded in.
void R_SetVBOLightColor(qboolean drawlightmap);
// Binds a decal's texture and sets its blending, as buffered and lit decals share it.
void R_SetupDecalTexture(int texture);

// Dynamic lights (r_vbo_dlight.cpp).
void R_DrawVBODlights(vboarray_t *vbo, vbotexture_t *vbotex, texture_t *texture);
void R_SetupVBOArrayDlight(vboarray_t *vbo, texture_t *texture);
void R_FlushDlights(vboarray_t *vbo, int min_index, int max_index, int dlightindex, vboindex_t *dlightarray);
void R_DrawDlightedDecals(msurface_t *newsurf, msurface_t *surf, int decalcount);
// Draws a batch of indices relative to vertex `first` of the bound array.
void R_DrawVBOElements(GLenum mode, unsigned int minindex, unsigned int maxindex, int count, const void *indices);
