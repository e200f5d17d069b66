// The scene drawing's shared pieces: map start, light styles and dynamic lights,
// lightmaps, view set-up and culling, the world walk and surface drawing, brush models,
// the scene lists and the scene order. Each source defines its own part.
#pragma once

#include "glrender/r_local.h"

// Limits of the world records.
#define MAX_SURFACE_EDGES 64  // a face's vertices gathered for subdivision
#define MAX_WARP_VERTS 60     // a warp piece's vertices
#define BLOCK_SIZE_DEFAULT 128
#define BLOCK_SIZE_MAX 1024
#define MAX_LIGHTSTYLE_VALUE 65536
#define VERTEXSIZE 7

// The large-format layout of edges and node children.
#define MODEL_QBSP2 0x10000000

// Brush-model flags read by the brush drawing.
#define MODEL_TRANSPARENT 0x8
#define MODEL_LIQUID 0x4

// Entity effects read by the scene drawing.
#define EF_NODRAW 0x80
#define EF_FULLBRIGHT 0x08000000
#define EF_WATERSIDES 0x04000000

// Render effects of an entity.
enum {
  kRenderFxNone = 0,
  kRenderFxPulseSlow,
  kRenderFxPulseFast,
  kRenderFxPulseSlowWide,
  kRenderFxPulseFastWide,
  kRenderFxFadeSlow,
  kRenderFxFadeFast,
  kRenderFxSolidSlow,
  kRenderFxSolidFast,
  kRenderFxStrobeSlow,
  kRenderFxStrobeFast,
  kRenderFxStrobeFaster,
  kRenderFxFlickerSlow,
  kRenderFxFlickerFast,
  kRenderFxNoDissipation,
  kRenderFxDistort,
  kRenderFxHologram,
  kRenderFxDeadPlayer,
  kRenderFxExplode,
  kRenderFxGlowShell,
  kRenderFxClampMinScale,
  kRenderFxLightMultiplier,
};

// Results of the surface cull.
enum { SURFCULL_VISIBLE = 0, SURFCULL_BACKFACE, SURFCULL_FRUSTUM, SURFCULL_NOT_IN_FRAME, SURFCULL_NO_TEXTURE };

// Leaf contents.
#define CONTENTS_EMPTY (-1)
#define CONTENTS_SOLID (-2)

// ---------------------------------------------------------------------------------
// Access to the engine's blocks

static inline model_t *R_ClientModel(int index) {
  if (gp_cl == nullptr || index < 0 || index > MAX_CLIENT_MODELS) return nullptr;
  return gp_cl->models[index];
}
static inline int R_HostFeatures(void) { return gp_host != nullptr ? gp_host->features : 0; }
static inline double R_ClientTime(void) { return gp_cl != nullptr ? gp_cl->time : 0.0; }
static inline bool R_WorldHasLight(void) { return tr.worldmodel != nullptr && tr.worldmodel->lightdata != nullptr; }
// The entity is the world entity (entity 0 of the engine's list).
static inline bool R_IsWorldEntity(const cl_entity_t *e) { return tr.entities != nullptr && e == &tr.entities[0]; }
static inline msurface_t *R_NodeSurfaces(const model_t *mod, const mnode_t *node) {
  unsigned int first = node->firstsurface_0;
  if ((mod->flags & MODEL_QBSP2) != 0) first += (node->packed[0] >> 24) * 65536u;
  return mod->surfaces + first;
}
static inline unsigned int R_NodeNumSurfaces(const model_t *mod, const mnode_t *node) {
  unsigned int count = node->numsurfaces_0;
  if ((mod->flags & MODEL_QBSP2) != 0) count += (node->packed[1] >> 24) * 65536u;
  return count;
}
// A child of a node, in either node layout.
mnode_t *R_NodeChild(const model_t *mod, const mnode_t *node, int side);
// The vertex index of the i-th edge of a face, in either edge layout.
int R_SurfaceVertex(const model_t *mod, const msurface_t *surf, int i);

// ---------------------------------------------------------------------------------
// Map start and polygons (r_surf.cpp)

extern msurface_t *skychain;
void R_TextureCoord(const vec3_t v, const msurface_t *surf, float out[2]);
void R_LightmapCoord(const vec3_t v, const msurface_t *surf, float sample_size, float out[2]);
void GL_BuildPolygonFromSurface(model_t *mod, msurface_t *surf);
void GL_BuildLightmapWater(msurface_t *surf);
void SubdividePolygon_r(model_t *loadmodel, msurface_t *warpface, int numverts, vec3_t *verts);
// Frees every lightmap page texture and zeroes the table.
void R_FreeLightmapPages(void);
// The brush models of the client's model list, 1 .. count-1, that are not sub-models.
template <typename Each>
void R_ForEachMapModel(Each each) {
  if (gp_cl == nullptr) return;
  for (int i = 1; i < gp_cl->nummodels && i <= MAX_CLIENT_MODELS; ++i) {
    model_t *m = gp_cl->models[i];
    if (m == nullptr || m->name[0] == '*' || m->type != mod_brush) continue;
    each(m);
  }
}

// ---------------------------------------------------------------------------------
// Light styles and dynamic lights (r_light.cpp)

extern int g_lightstylevalue[MAX_LIGHTSTYLES];
void R_RunEngineLightStyles(void);  // CL_RunLightStyles with the engine's table
int R_PushDlights(model_t *model, int framecount);
void R_MarkLights(const dlight_t *light, int bit, const mnode_t *node, model_t *model, int dlightframecount);
colorVec R_LightVecInternal(const vec3_t start, const vec3_t end, vec3_t lspot, vec3_t lvec);
void R_EntityDynamicLight(cl_entity_t *ent, alight_t *plight, qboolean drawWorld, double time, vec3_t lightspot,
                          vec3_t lightvec);

// ---------------------------------------------------------------------------------
// Lightmaps (r_lightmap.cpp)

typedef struct atlas_s {
  int allocated[BLOCK_SIZE_MAX];
  int size;
  int max_height;
} atlas_t;

typedef struct gllightmapstate_s {
  atlas_t atlas;
  int current_lightmap_texture;
  msurface_t *dynamic_surfaces;
  msurface_t *lightmap_surfaces[MAX_LIGHTMAPS];
  byte lightmap_buffer[BLOCK_SIZE_MAX * BLOCK_SIZE_MAX * 4];
} gllightmapstate_t;

extern gllightmapstate_t gl_lms;
void Atlas_Init(atlas_t *atlas, int size);
bool Atlas_AllocBlock(atlas_t *atlas, int w, int h, int *x, int *y);
void GL_BeginBuildingLightmaps(void);
void GL_CreateSurfaceLightmap(msurface_t *surf, model_t *mod);
void LM_UploadBlock(void);
void R_BuildLightMap(msurface_t *surf, byte *dest, int stride, qboolean dynamic);
qboolean R_CheckLightMap(msurface_t *fa);
void R_BlendLightmaps(void);
void R_CreateDlightTexture(void);
void R_ClearLightmapChains(void);
// The lightmap scale of R_BuildLightMap step 1.
int R_LightmapScale(void);
// The texels of a surface's lightmap rectangle.
void R_SurfaceLightmapSize(const msurface_t *surf, int *w, int *h);
// Chains a drawn surface for its lightmap pass.
void R_ChainSurfaceLightmap(msurface_t *fa);

// ---------------------------------------------------------------------------------
// View set-up and culling (r_view.cpp)

extern float gldepthmin, gldepthmax;
void R_SetupFrustum(void);
void R_SetupModelviewMatrix(matrix4x4 m);
void R_SetupProjectionMatrix(matrix4x4 m);
float R_GetFarClip(void);
void R_SetupGL(qboolean set_gl_state);
void R_Clear(int bitMask);
void R_FindViewLeaf(void);
void R_MarkLeaves(void);
void R_LoadIdentity(void);
void R_RotateForEntity(cl_entity_t *e);
qboolean R_CullModel(const cl_entity_t *ent, const vec3_t mins, const vec3_t maxs);
qboolean R_CullBox(const vec3_t mins, const vec3_t maxs);
qboolean GL_FrustumCullBox(const gl_frustum_t *frustum, const vec3_t mins, const vec3_t maxs, int clipFlags);
int R_CullSurface(const msurface_t *surf, const gl_frustum_t *frustum, unsigned int clipflags);
void GL_FrustumSetPlane(gl_frustum_t *frustum, int side, const vec3_t normal, float dist);
mleaf_t *R_PointInLeaf(const vec3_t point);

// ---------------------------------------------------------------------------------
// World drawing (r_world.cpp)

typedef struct separate_pass_s {
  int first;
  int last;
} separate_pass_t;
extern separate_pass_t draw_wateralpha, draw_alpha_surfaces;
void R_DrawWorld(void);
// The frustum test of the world walks: true when the node's box lies outside a plane of
// `clipflags`; the planes it lies wholly inside are taken out of `clipflags`.
bool R_NodeOutsideFrustum(const mnode_t *node, unsigned int *clipflags);
void R_RecursiveWorldNode(mnode_t *node, unsigned int clipflags);
void R_RenderBrushPoly(msurface_t *fa, int cull_type);
texture_t *R_TextureAnimation(msurface_t *s);
void DrawGLPoly(glpoly2_t *p, float xScale, float yScale);
void EmitWaterPolys(msurface_t *warp, int cull_type);
void EmitWaterLightPolys(msurface_t *warp, qboolean shifted, float soffset, float toffset);
void DrawGLPolyChain(glpoly2_t *p, msurface_t *surf, float soffset, float toffset);
void GL_SetupFogColorForSurfacesEx(int passes, qboolean blend_lightmaps, float density);
void R_DrawAlphaTextureChains(void);
void R_DrawWaterSurfaces(void);
// The lightmap condition of every lightmap pass, for the current entity and model.
bool R_LightmapsWanted(void);

// ---------------------------------------------------------------------------------
// Brush models (r_brush.cpp) and the scene order (r_scene_order.cpp)

void R_DrawBrushModel(cl_entity_t *e);
int R_SurfaceCompare(const void *a, const void *b);
int R_TransEntityCompare(const void *a, const void *b);
int CL_FxBlend(cl_entity_t *e);
void R_DrawEntitiesOnList(void);
qboolean R_OpaqueEntity(cl_entity_t *ent);

// ---------------------------------------------------------------------------------
// Scene fog (r_fog.cpp)

void R_CheckFog(void);
void R_CheckGLFog(void);
void R_DrawFog(void);
// The water texture of the liquid leaf nearest below `node`, searching up the tree
// unless `down`; `ignore` is the child already searched.
gl_texture_t *R_RecursiveFindWaterTexture(const mnode_t *node, const mnode_t *ignore, qboolean down);

// ---------------------------------------------------------------------------------
// Overview and debug views (r_overview.cpp)

// The centre and half extent, on x and y, of the world area the overview shows.
extern vec2_t world_orthocenter;
extern vec2_t world_orthohalf;
void R_DrawWorldTopView(mnode_t *node, unsigned int clipflags);
void R_DrawTriangleOutlines(void);

// ---------------------------------------------------------------------------------
// Fullbright and detail passes (r_fullbright_detail.cpp)

extern separate_pass_t draw_fullbrights, draw_details;
// Empties every layer chain; the world pass calls it before it walks.
void R_ClearFullbrightAndDetailChains(void);
// Files a surface under the fullbright layer of `t`, when it has one.
void R_AddToFullbrightChain(msurface_t *fa, const texture_t *t);
// Files a surface for the detail pass (under the gray texture when fogged and `t` has none).
void R_RenderDetailsForSurface(msurface_t *fa, const texture_t *t);
qboolean R_HasFullbrightChains(void);
void R_RenderFullbrights(qboolean vbo);
void R_RenderDetails(int passes);

// ---------------------------------------------------------------------------------
// Sky (r_sky.cpp) and water ripples (r_ripple.cpp)

void R_ClearSkyBox(void);
void R_AddSkyBoxSurface(msurface_t *fa);
// The sky chain step of the world pass: the visible sky bounds, and a cloud sky's layers.
void R_DrawSkyChain(void);
void R_DrawSkyBox(void);
// Clips a polygon against the cube's diagonal planes; `vecs` has room for nump + 1 vertices.
void ClipSkyPolygon(int nump, vec_t *vecs, int stage);
void R_ResetRipples(void);
void R_AnimateRipples(void);
// True when the ripple texture is bound (texture coordinates are then used unwarped).
qboolean R_UploadRipples(texture_t *image);

// ---------------------------------------------------------------------------------
// The drawers of decals, alias models and sprites the world's passes call.

void DrawDecalsBatch(void);
void DrawSurfaceDecals(msurface_t *fa, qboolean single, qboolean reverse);
void R_DrawAliasModel(cl_entity_t *e);
void R_DrawSpriteModel(cl_entity_t *e);
void R_DrawStudioModel(cl_entity_t *e);
int R_StudioDrawModelInternal(cl_entity_t *e, int flags);
int R_GetEntityRenderMode(cl_entity_t *ent);
void R_ClearStudioPlayerTable(void);
