// Map start: the per-map state is reset, every lit surface gets its lightmap rectangle
// and every ordinary surface its drawable polygon; water surfaces are cut into warp
// pieces while the engine loads them.
#include <math.h>
#include <string.h>

#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"

// Head of the chain of sky surfaces; R_NewMap empties it.
msurface_t *skychain = nullptr;

// For models carrying the QBSP2 flag, each child is a packed number: bit 0 selects leaf or node,
// and bits 1..23 give the index. For example, 0x0B has leaf bit 1 and index 5, so it yields
// mod->leafs + 5 seen as a node pointer.
mnode_t *R_NodeChild(const model_t *mod, const mnode_t *node, int side) {
  if ((mod->flags & MODEL_QBSP2) == 0) return node->children_[side];
  const uint32_t ref = node->packed[side];
  const uint32_t index = (ref >> 1) & 0x7fffff;
  if ((ref & 1) != 0) return reinterpret_cast<mnode_t *>(mod->leafs + index);
  return mod->nodes + index;
}

// A positive surfedge takes the first vertex of edge e, and a negative one takes the second vertex
// of edge -e. An edge of 0 takes edge 0's second vertex.
int R_SurfaceVertex(const model_t *mod, const msurface_t *surf, int i) {
  const int e = mod->surfedges[surf->firstedge + i];
  if ((mod->flags & MODEL_QBSP2) != 0) return e > 0 ? mod->edges32[e].v[0] : mod->edges32[-e].v[1];
  return e > 0 ? mod->edges16[e].v[0] : mod->edges16[-e].v[1];
}

// Projects the point onto the texture axes. Ordinary surfaces add the offset and divide by the
// texture size; for example, a projection of 32 with offset 0 on a 64-wide texture gives 0.5.
// Turbulent surfaces keep the raw projection.
void R_TextureCoord(const vec3_t v, const msurface_t *surf, float out[2]) {
  const mtexinfo_t *info = surf->texinfo;
  float s = DotProduct(v, info->vecs[0]);
  float t = DotProduct(v, info->vecs[1]);
  if ((surf->flags & SURF_DRAWTURB) == 0) {
    s = (s + info->vecs[0][3]) / static_cast<float>(info->texture->width);
    t = (t + info->vecs[1][3]) / static_cast<float>(info->texture->height);
  }
  out[0] = s;
  out[1] = t;
}

// Measures the point in world units from the lightmap minimums. It adds the surface's place on its
// page (light_s, light_t) and half a sample to reach the texel centre, then divides by the page
// size in world units. For example, with sample 16 and block 128, a point at the minimums at
// light_s 0 gives 8 / 2048.
void R_LightmapCoord(const vec3_t v, const msurface_t *surf, float sample_size, float out[2]) {
  const mextrasurf_t *info = surf->info;
  const float block = sample_size * static_cast<float>(tr.block_size);
  out[0] = (DotProduct(v, info->lmvecs[0]) + info->lmvecs[0][3] - info->lightmapmins[0] + surf->light_s * sample_size +
            sample_size * 0.5f) /
           block;
  out[1] = (DotProduct(v, info->lmvecs[1]) + info->lmvecs[1][3] - info->lightmapmins[1] + surf->light_t * sample_size +
            sample_size * 0.5f) /
           block;
}

namespace {

// The face's own vertex positions into verts; false (reported) for a face with more
// edges than the buffer holds.
bool R_GatherFaceVerts(const model_t *mod, const msurface_t *surf, vec3_t verts[MAX_SURFACE_EDGES]) {
  // Negative counts are refused as well. The error names SubdividePolygon_r, the routine these
  // vertices are gathered for.
  if (surf->numedges > MAX_SURFACE_EDGES || surf->numedges < 0) {
    gEngfuncs.Host_Error("%s: too many vertexes on face ( %i )\n", "SubdividePolygon_r", surf->numedges);
    return false;
  }
  for (int i = 0; i < surf->numedges; ++i) VectorCopy(mod->vertexes[R_SurfaceVertex(mod, surf, i)].position, verts[i]);
  return true;
}

// Size of a polygon header plus VERTEXSIZE floats for each vertex.
size_t R_PolySize(int numverts) { return offsetof(glpoly2_t, verts) + sizeof(float) * VERTEXSIZE * numverts; }

// A unit vector, or zero for a zero vector.
void R_NormalizeOrZero(vec3_t v) {
  const float length = sqrtf(DotProduct(v, v));
  if (length > 0.0f) VectorScale(v, 1.0f / length, v);
}

}  // namespace

// Faces with fewer than 3 edges get no polygon. Each vertex holds its position in floats 0..2,
// texture coordinates in 3..4 and lightmap coordinates in 5..6. Those lightmap coordinates need
// the surface's page placement, so the lightmap rectangle must be made first.
void GL_BuildPolygonFromSurface(model_t *mod, msurface_t *surf) {
  if (surf->numedges < 3) return;
  const float sample = static_cast<float>(gEngfuncs.Mod_SampleSizeForFace(surf));
  int n = surf->numedges;

  // Reallocates the surface's existing polygon, so building the same surface again reuses its
  // block.
  glpoly2_t *poly = static_cast<glpoly2_t *>(Mem_Realloc(mod->mempool, surf->polys, R_PolySize(n)));
  if (poly == nullptr) return;
  poly->next = nullptr;
  poly->chain = nullptr;
  poly->flags = surf->flags;
  poly->numverts = n;
  surf->polys = poly;

  for (int i = 0; i < n; ++i) {
    float *v = poly->verts[i];
    VectorCopy(mod->vertexes[R_SurfaceVertex(mod, surf, i)].position, v);
    R_TextureCoord(v, surf, v + 3);
    R_LightmapCoord(v, surf, sample, v + 5);
  }

  // Unless T-junctions are kept or the face is underwater, a vertex is dropped when the direction
  // prev→this matches prev→next within 0.001 on each axis. For example, with (0,0,0), (1,0,0) and
  // (2,0,0), the middle vertex goes. i does not advance after a drop, so the vertex shifted into
  // slot i is tested against the same prev.
  if (gl_keeptjunctions.value == 0.0f && (surf->flags & SURF_UNDERWATER) == 0) {
    for (int i = 0; i < n;) {
      const float *prev = poly->verts[(i + n - 1) % n];
      const float *this_v = poly->verts[i];
      const float *next = poly->verts[(i + 1) % n];
      vec3_t a, b;
      VectorSubtract(this_v, prev, a);
      VectorSubtract(next, prev, b);
      R_NormalizeOrZero(a);
      R_NormalizeOrZero(b);
      if (fabsf(a[0] - b[0]) <= 0.001f && fabsf(a[1] - b[1]) <= 0.001f && fabsf(a[2] - b[2]) <= 0.001f) {
        for (int j = i + 1; j < n; ++j) memcpy(poly->verts[j - 1], poly->verts[j], sizeof(float) * VERTEXSIZE);
        --n;
      } else {
        ++i;
      }
    }
    // Only the count shrinks; the block keeps its original size.
    poly->numverts = n;
  }
}

// Fills lightmap coordinates into every warp piece of a water surface. The pieces were cut at load
// time without them, and this runs once the surface's lightmap place is known.
void GL_BuildLightmapWater(msurface_t *surf) {
  const float sample = static_cast<float>(gEngfuncs.Mod_SampleSizeForFace(surf));
  for (glpoly2_t *p = surf->polys; p != nullptr; p = p->next) {
    for (int i = 0; i < p->numverts; ++i) R_LightmapCoord(p->verts[i], surf, sample, p->verts[i] + 5);
  }
}

// Cuts the polygon recursively at 64-unit grid lines until no axis reaches 8 or more units past a
// grid line on both sides. Each final piece is put at the front of warpface->polys.
void SubdividePolygon_r(model_t *loadmodel, msurface_t *warpface, int numverts, vec3_t *verts) {
  if (numverts > MAX_WARP_VERTS) {
    gEngfuncs.Host_Error("%s: too many vertexes on face ( %i )\n", "SubdividePolygon_r", numverts);
    return;
  }

  vec3_t mins = {999999.0f, 999999.0f, 999999.0f}, maxs = {-999999.0f, -999999.0f, -999999.0f};
  for (int i = 0; i < numverts; ++i) {
    for (int k = 0; k < 3; ++k) {
      mins[k] = fminf(mins[k], verts[i][k]);
      maxs[k] = fmaxf(maxs[k], verts[i][k]);
    }
  }

  for (int axis = 0; axis < 3; ++axis) {
    // m is the multiple of 64 nearest the box centre. For example, with mins 0 and maxs 100 the
    // centre is 50 and m is 64: both sides reach at least 8 units, so the face is cut. With maxs
    // 70, m is also 64 but only 6 units lie above it, so this axis is not cut.
    const float m = 64.0f * floorf(((mins[axis] + maxs[axis]) * 0.5f) / 64.0f + 0.5f);
    if (maxs[axis] - m < 8.0f || m - mins[axis] < 8.0f) continue;

    // Each piece has at most one vertex per input vertex and one per crossing.
    vec3_t front[MAX_WARP_VERTS * 2 + 2], back[MAX_WARP_VERTS * 2 + 2];
    float dist[MAX_WARP_VERTS + 1];
    int f = 0, b = 0;
    for (int j = 0; j < numverts; ++j) dist[j] = verts[j][axis] - m;
    // A copy of the first distance at the end lets edge j read dist[j + 1] without wrapping.
    dist[numverts] = dist[0];
    for (int j = 0; j < numverts; ++j) {
      const float *v = verts[j];
      const float *next = verts[(j + 1) % numverts];
      // A vertex on the plane goes into both pieces.
      if (dist[j] >= 0.0f) VectorCopy(v, front[f++]);
      if (dist[j] <= 0.0f) VectorCopy(v, back[b++]);
      // An edge with an end on the plane adds no crossing, since that end is already in both
      // pieces.
      if (dist[j] == 0.0f || dist[j + 1] == 0.0f) continue;
      if ((dist[j] > 0.0f) != (dist[j + 1] > 0.0f)) {
        // frac is where along the edge the distance reaches zero. For example, distances 6 and -2
        // give 6 / 8 = 0.75.
        const float frac = dist[j] / (dist[j] - dist[j + 1]);
        vec3_t cross;
        for (int k = 0; k < 3; ++k) cross[k] = v[k] + frac * (next[k] - v[k]);
        VectorCopy(cross, front[f++]);
        VectorCopy(cross, back[b++]);
      }
    }
    SubdividePolygon_r(loadmodel, warpface, f, front);
    SubdividePolygon_r(loadmodel, warpface, b, back);
    // Only the first axis that needs a cut is cut here; the two pieces deal with the remaining
    // axes in their own calls.
    return;
  }

  // One piece that is not a quad clears the quads flag for the whole face.
  if (numverts != 4) warpface->flags &= ~SURF_DRAWTURB_QUADS;
  glpoly2_t *poly = static_cast<glpoly2_t *>(Mem_Calloc(loadmodel->mempool, R_PolySize(numverts)));
  if (poly == nullptr) return;
  poly->next = warpface->polys;
  poly->flags = warpface->flags;
  poly->numverts = numverts;
  warpface->polys = poly;
  for (int i = 0; i < numverts; ++i) {
    VectorCopy(verts[i], poly->verts[i]);
    // Only the position and texture coordinates are set here. GL_BuildLightmapWater fills the
    // lightmap coordinates later.
    R_TextureCoord(verts[i], warpface, poly->verts[i] + 3);
  }
}

void GL_SubdivideSurface(model_t *loadmodel, msurface_t *fa) {
  if (loadmodel == nullptr || fa == nullptr) return;
  vec3_t verts[MAX_SURFACE_EDGES];
  if (!R_GatherFaceVerts(loadmodel, fa, verts)) return;
  if (glConfig.context == CONTEXT_TYPE_GL) fa->flags |= SURF_DRAWTURB_QUADS;
  SubdividePolygon_r(loadmodel, fa, fa->numedges, verts);
}

// Stops at the first page entry of 0. Entries out of range, or whose texture already has no GL
// name, are skipped rather than freed, and the whole table is zeroed afterwards.
void R_FreeLightmapPages(void) {
  for (int i = 0; i < MAX_LIGHTMAPS && tr.lightmapTextures[i] != 0; ++i) {
    const int texnum = tr.lightmapTextures[i];
    if (texnum < 1 || texnum >= MAX_TEXTURES || R_GetTexture(texnum)->texnum == 0) continue;
    GL_FreeTexture(texnum);
  }
  memset(tr.lightmapTextures, 0, sizeof(tr.lightmapTextures));
}

namespace {

// For each surface of each map model, this resets decals and visibility and creates the lightmap
// rectangle first, since the coordinates below depend on it. Water then gets lightmap coordinates
// for its pieces, and other surfaces get their polygon. Finally, the last page is uploaded and the
// client's hook runs.
void GL_BuildLightmaps(void) {
  GL_BeginBuildingLightmaps();
  R_ForEachMapModel([](model_t *m) {
    for (int i = 0; i < m->numsurfaces; ++i) {
      msurface_t *surf = &m->surfaces[i];
      surf->pdecals = nullptr;
      surf->visframe = 0;
      GL_CreateSurfaceLightmap(surf, m);
      if (surf->texinfo == nullptr || surf->texinfo->texture == nullptr) continue;
      if ((surf->flags & SURF_DRAWTURB) != 0) {
        GL_BuildLightmapWater(surf);
        continue;
      }
      const texture_t *tex = surf->texinfo->texture;
      // A conveyor's GL texture records the source size of the world texture. A bad number is
      // reported instead.
      if ((surf->flags & SURF_CONVEYOR) != 0 && tex->gl_texturenum != 0) {
        if (tex->gl_texturenum >= MAX_TEXTURES || tex->gl_texturenum < 0) {
          gEngfuncs.Host_Error("%s: texnum (%d) >= MAX_TEXTURES (%d)", "R_GetTexture", tex->gl_texturenum,
                               MAX_TEXTURES);
        } else {
          gl_texture_t *glt = R_GetTexture(tex->gl_texturenum);
          glt->srcWidth = static_cast<uint16_t>(tex->width);
          glt->srcHeight = static_cast<uint16_t>(tex->height);
        }
      }
      GL_BuildPolygonFromSurface(m, surf);
    }
    // Leaf visibility is reset from index 1, leaving leaf 0 as it is.
    for (int i = 1; i <= m->numleafs; ++i) m->leafs[i].visframe = 0;
    for (int i = 0; i < m->numnodes; ++i) m->nodes[i].visframe = 0;
  });

  LM_UploadBlock();
  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->GL_BuildLightmaps != nullptr)
    gEngfuncs.drawFuncs->GL_BuildLightmaps();
}

// "BSP2" as one little-endian number.
constexpr uint32_t kVersionBsp2 = 'B' | ('S' << 8) | ('P' << 16) | ('2' << 24);

}  // namespace

// The order of steps matters. Old lightmap pages are freed before new ones are built, and the
// block size is set before R_LightmapCoord divides by it. Old buffers are cleared before
// R_GenerateVBO counts the pages that the build produced.
void R_NewMap(void) {
  // The world is client model 1.
  tr.worldmodel = R_ClientModel(1);

  R_ClearDecals();
  R_ClearStudioPlayerTable();

  if (tr.worldmodel != nullptr) {
    for (int i = 1; i <= tr.worldmodel->numleafs; ++i) tr.worldmodel->leafs[i].efrags = nullptr;
  }

  glState.isFogEnabled = 0;
  pglDisable(GL_FOG);
  tr.skytexturenum = -1;

  if (tr.worldmodel != nullptr) {
    for (int i = 0; i < tr.worldmodel->numtextures; ++i) {
      texture_t *tx = tr.worldmodel->textures[i];
      if (tx == nullptr) continue;
      // The sky texture is one named "sky…" that is twice as wide as it is tall. The last match
      // wins, and -1 means the map has none.
      if (strncmp(tx->name, "sky", 3) == 0 && tx->width == tx->height * 2) tr.skytexturenum = i;
      tx->texturechain = nullptr;
    }
  }

  R_FreeLightmapPages();
  memset(&RI, 0, sizeof(RI));

  // Pages are large when the host asks for them, when the world's version is BSP2, or when
  // r_large_lightmaps is set.
  const bool large = (R_HostFeatures() & ENGINE_LARGE_LIGHTMAPS) != 0 ||
                     (tr.world != nullptr && tr.world->version == kVersionBsp2) || r_large_lightmaps.value != 0.0f;
  tr.block_size = large ? BLOCK_SIZE_MAX : BLOCK_SIZE_DEFAULT;

  // Frame counters start at 1, so the visframe 0 written during the build never equals a live
  // frame number.
  tr.visframecount = tr.framecount = tr.realframecount = 1;
  tr.modelviewIdentity = false;
  skychain = nullptr;
  // The page counter starts at 0. The lightmap build advances it, and R_GenerateVBO reads it as
  // the page count.
  gl_lms.current_lightmap_texture = 0;

  R_CreateDlightTexture();
  R_RunEngineLightStyles();
  GL_BuildLightmaps();

  R_ClearVBO();
  // Buffers are built only when r_vbo is set.
  if (r_vbo.value != 0.0f) R_GenerateVBO();
  R_ResetRipples();

  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->R_NewMap != nullptr) gEngfuncs.drawFuncs->R_NewMap();
}
