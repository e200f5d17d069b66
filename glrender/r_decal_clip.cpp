// A decal's polygon: the surface polygon carried into the decal's texture space and
// clipped to its unit square. Each clip line adds at most one vertex to a convex
// polygon, so the two clip buffers hold the surface polygon plus four vertices; a
// polygon that would outgrow them is not convex and is refused.
#include <math.h>
#include <string.h>

#include "glrender/gl_texture.h"
#include "glrender/r_decals.h"
#include "glrender/r_efx.h"
#include "glrender/r_entries.h"

namespace {

constexpr int kMinClipVerts = 32;

// Two buffers of `capacity` vertices each, used alternately by the clipper; grown in
// the temporary pool when a larger surface polygon comes, never shrunk.
struct ClipBuffers {
  float *verts[2] = {nullptr, nullptr};
  int capacity = 0;
};
ClipBuffers g_clip;

bool R_DecalReserve(int numverts) {
  if (numverts < kMinClipVerts) numverts = kMinClipVerts;
  if (numverts <= g_clip.capacity) return true;
  const size_t bytes = sizeof(float) * VERTEXSIZE * static_cast<size_t>(numverts);
  for (float *&buffer : g_clip.verts) {
    float *grown = static_cast<float *>(Mem_Realloc(r_temppool, buffer, bytes));
    if (grown == nullptr) return false;
    buffer = grown;
  }
  g_clip.capacity = numverts;
  return true;
}

// One Sutherland-Hodgman pass against the line coordinate `c` = `edge`, keeping the
// side where the coordinate lies strictly above (keepAbove) or below it. A vertex on the
// line counts as outside. Answers the vertex count, or -1 when the output would not fit.
int R_ClipDecalLine(const float *in, int n, float *out, int c, float edge, bool keepAbove) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const float *cur = in + i * VERTEXSIZE;
    const float *next = in + ((i + 1) % n) * VERTEXSIZE;
    const bool curIn = keepAbove ? cur[c] > edge : cur[c] < edge;
    const bool nextIn = keepAbove ? next[c] > edge : next[c] < edge;
    if (curIn) {
      if (count >= g_clip.capacity) return -1;
      memcpy(out + count * VERTEXSIZE, cur, sizeof(float) * VERTEXSIZE);
      ++count;
    }
    if (curIn == nextIn) continue;
    if (count >= g_clip.capacity) return -1;
    const float f = (edge - cur[c]) / (next[c] - cur[c]);
    float *v = out + count * VERTEXSIZE;
    for (int k = 0; k < 5; ++k) v[k] = cur[k] + f * (next[k] - cur[k]);
    v[c] = edge;
    v[5] = v[6] = 0.0f;
    ++count;
  }
  return count;
}

}  // namespace

void R_DecalComputeBasis(const msurface_t *surf, int flags, vec3_t basis[3]) {
  VectorCopy(surf->plane->normal, basis[2]);
  if ((surf->flags & SURF_PLANEBACK) != 0) VectorScale(basis[2], -1.0f, basis[2]);
  VectorNormalize(basis[2]);
  VectorCopy(surf->texinfo->vecs[0], basis[0]);
  VectorCopy(surf->texinfo->vecs[1], basis[1]);
  VectorNormalize(basis[0]);
  VectorNormalize(basis[1]);
  if ((flags & FDECAL_CUSTOM_AXES) == 0) return;
  vec3_t cross;
  CrossProduct(basis[0], basis[1], cross);
  if (DotProduct(basis[2], cross) <= 0.001f) return;
  if (fabsf(basis[2][2]) < 0.7071f && fabsf(basis[0][2]) > fabsf(basis[1][2]))
    VectorScale(basis[1], -1.0f, basis[1]);
  else
    VectorScale(basis[0], -1.0f, basis[0]);
}

float *R_DecalVertsClip(decal_t *pdecal, msurface_t *surf, int texture, int *count) {
  *count = 0;
  const gl_texture_t *glt = R_DecalImage(texture);
  const glpoly2_t *poly = surf->polys;
  if (glt == nullptr || poly == nullptr || poly->numverts < 3) return nullptr;
  if (!R_DecalReserve(poly->numverts + 4)) return nullptr;

  vec3_t basis[3], u, w;
  R_DecalComputeBasis(surf, pdecal->flags, basis);
  VectorScale(basis[0], pdecal->scale / glt->srcWidth, u);
  VectorScale(basis[1], pdecal->scale / glt->srcHeight, w);
  pdecal->dx = DotProduct(u, pdecal->position);
  pdecal->dy = DotProduct(w, pdecal->position);

  float *in = g_clip.verts[0];
  for (int i = 0; i < poly->numverts; ++i) {
    const float *src = poly->verts[i];
    float *v = in + i * VERTEXSIZE;
    VectorCopy(src, v);
    v[3] = DotProduct(u, src) - pdecal->dx + 0.5f;
    v[4] = DotProduct(w, src) - pdecal->dy + 0.5f;
    v[5] = v[6] = 0.0f;
  }

  // s = 0, s = 1, t = 0, t = 1, alternating between the buffers.
  const struct {
    int c;
    float edge;
    bool keepAbove;
  } lines[4] = {{3, 0.0f, true}, {3, 1.0f, false}, {4, 0.0f, true}, {4, 1.0f, false}};
  int n = poly->numverts;
  int current = 0;
  for (const auto &line : lines) {
    n = R_ClipDecalLine(g_clip.verts[current], n, g_clip.verts[current ^ 1], line.c, line.edge, line.keepAbove);
    current ^= 1;
    if (n <= 0) return nullptr;
  }
  *count = n;
  return g_clip.verts[current];
}

float *R_DecalSetupVerts(decal_t *pDecal, msurface_t *surf, int texture, int *outCount) {
  int count = 0;
  float *verts = nullptr;
  if (pDecal != nullptr && surf != nullptr) {
    if (const glpoly2_t *poly = pDecal->polys; poly != nullptr) {
      if (poly->numverts > 0 && R_DecalReserve(poly->numverts)) {
        verts = g_clip.verts[0];
        memcpy(verts, poly->verts, sizeof(float) * VERTEXSIZE * static_cast<size_t>(poly->numverts));
        count = poly->numverts;
      }
    } else {
      verts = R_DecalVertsClip(pDecal, surf, texture, &count);
      const float sample = static_cast<float>(gEngfuncs.Mod_SampleSizeForFace(surf));
      for (int i = 0; i < count && surf->info != nullptr; ++i) {
        float *v = verts + i * VERTEXSIZE;
        R_LightmapCoord(v, surf, sample, v + 5);
      }
    }
  }
  if (outCount != nullptr) *outCount = count;
  return count != 0 ? verts : nullptr;
}

void R_DecalFreeBuffers(void) {
  for (float *&buffer : g_clip.verts) {
    if (buffer != nullptr) Mem_Free(buffer);
    buffer = nullptr;
  }
  g_clip.capacity = 0;
}
