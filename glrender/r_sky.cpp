// The sky: every sky polygon is projected onto a cube round the eye to find the visible
// part of each cube side; those parts are drawn with the engine's sky box, or with two
// scrolling cloud layers for a world that asks for a cloud sky.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "glrender/gl_state.h"
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

namespace {

// Largest vertex count a sky polygon may have. Both ClipSkyPolygon and R_AddSkyBoxSurface report a
// larger polygon through Host_Error and do not clip it.
constexpr int kMaxClipVerts = 128;
// World flag bits. CloudSky and R_AddSkyBoxSurface take the cloud path only when the first bit is
// set and the second is clear, so flags of 0x3 draw the sky box.
constexpr int kWorldCloudSky = 0x1;
constexpr int kWorldSkyBox = 0x2;
// A vertex within 0.1 units of a clip plane counts as on it. It is copied into both halves, and no
// crossing point is made on an edge that touches it.
constexpr float kOnEpsilon = 0.1f;

// These are the six planes through the origin on which two coordinates have equal magnitude, such
// as x = -y for (1, 1, 0). They are the boundaries between cube sides, so after all six stages
// each piece lies within one side.
const float skyclip[6][3] = {{1, 1, 0}, {1, -1, 0}, {0, -1, 1}, {0, 1, 1}, {1, 0, 1}, {-1, 0, 1}};
// For each side, this gives which entry of (s*d, t*d, d) becomes x, y and z, in Component's signed
// 1-based form. Side 0 gives x = d, y = -s*d, z = t*d, which is the +x side.
const int st_to_vec[6][3] = {{3, -1, 2}, {-3, 1, 2}, {1, 3, 2}, {-1, -3, 2}, {-2, -1, 3}, {2, -1, -3}};
// The inverse of st_to_vec: for each side, the signed components that give the s numerator, the t
// numerator and the depth. Side 0 gives s = -y/x and t = z/x.
const int vec_to_st[6][3] = {{-2, 3, 1}, {2, 3, -1}, {1, 3, 2}, {-1, 3, -2}, {-2, -1, 3}, {-2, 1, -3}};
// Maps a side index to a sky box texture slot. Sides 1 and 2 swap slots; the others keep their
// own.
const int r_skyTexOrder[6] = {0, 2, 1, 3, 4, 5};

// Zero without a loaded world, so neither the cloud bit nor the sky box bit is seen.
int WorldFlags(void) { return tr.world != nullptr ? tr.world->flags : 0; }
bool CloudSky(void) { return (WorldFlags() & (kWorldCloudSky | kWorldSkyBox)) == kWorldCloudSky; }
// A side is drawn only when both its s and t ranges are non-empty. R_ClearSkyBox inverts every
// range, so a side that no polygon reached stays hidden.
bool SideVisible(int i) { return RI.skyMins[0][i] < RI.skyMaxs[0][i] && RI.skyMins[1][i] < RI.skyMaxs[1][i]; }

// Entries 1 to 3 pick v[0] to v[2]; negative entries pick the same component and negate it, so -2
// gives -v[1]. The tables hold no zero.
float Component(const float *v, int entry) { return entry > 0 ? v[entry - 1] : -v[-entry - 1]; }

// The side is the axis on which the summed vertices are largest in magnitude, and the sign of that
// sum chooses between the pair: a sum of (3, -5, 1) picks side 3. Any tie for the largest falls to
// the z sides.
void ProjectSkyPolygon(int nump, const float *vecs) {
  vec3_t sum = {0, 0, 0};
  for (int i = 0; i < nump; ++i) VectorAdd(sum, vecs + i * 3, sum);
  const float ax = fabsf(sum[0]), ay = fabsf(sum[1]), az = fabsf(sum[2]);
  int side;
  if (ax > ay && ax > az)
    side = sum[0] < 0.0f ? 1 : 0;
  else if (ay > ax && ay > az)
    side = sum[1] < 0.0f ? 3 : 2;
  else
    side = sum[2] < 0.0f ? 5 : 4;

  // Each vertex is divided by its depth along the side's axis so that it lands on the side's
  // plane, widening that side's bounds. For side 0, a vertex (10, -5, 2) gives s = 0.5 and t =
  // 0.2.
  for (int i = 0; i < nump; ++i) {
    const float *v = vecs + i * 3;
    const float dv = Component(v, vec_to_st[side][2]);
    // A zero depth cannot be divided by, so that vertex adds nothing to the bounds.
    if (dv == 0.0f) continue;
    const float s = Component(v, vec_to_st[side][0]) / dv;
    const float t = Component(v, vec_to_st[side][1]) / dv;
    if (s < RI.skyMins[0][side]) RI.skyMins[0][side] = s;
    if (t < RI.skyMins[1][side]) RI.skyMins[1][side] = t;
    if (s > RI.skyMaxs[0][side]) RI.skyMaxs[0][side] = s;
    if (t > RI.skyMaxs[1][side]) RI.skyMaxs[1][side] = t;
  }
}

// The far point of the cube side `axis` at (s, t) in -1 .. 1.
void CubeVertex(float s, float t, int axis, vec3_t v) {
  // The half edge is half the far clip, truncated: a farClip of 4000.7 gives 2000. The corners
  // then lie at about 0.87 of the far clip distance.
  const float d = static_cast<float>(Q_TruncateToInt(RI.farClip) >> 1);
  const float b[3] = {s * d, t * d, d};
  for (int j = 0; j < 3; ++j) v[j] = Component(b, st_to_vec[axis][j]) + RI.cullorigin[j];
}

// Converts s and t from -1..1 to texture space 0..1. Without clamp-to-edge support, the
// coordinates stop 1/512 short of each edge, so s = -1 gives about 0.00195.
void MakeSkyVec(float s, float t, int axis) {
  vec3_t v;
  CubeVertex(s, t, axis, v);
  s = (s + 1.0f) * 0.5f;
  t = (t + 1.0f) * 0.5f;
  const float lo = GL_Support(GL_CLAMPTOEDGE_EXT) ? 0.0f : 1.0f / 512.0f;
  const float hi = GL_Support(GL_CLAMPTOEDGE_EXT) ? 1.0f : 511.0f / 512.0f;
  s = s < lo ? lo : (s > hi ? hi : s);
  t = t < lo ? lo : (t > hi ? hi : t);
  // The t coordinate is flipped before it is sent.
  pglTexCoord2f(s, 1.0f - t);
  pglVertex3f(v[0], v[1], v[2]);
}

void R_CloudTexCoord(const vec_t *v, float speed, float *s, float *t) {
  float k = static_cast<float>(R_ClientTime() * speed);
  // Whole multiples of 128 are removed from k: 300.5 truncates to 300, and 300 & ~127 = 256, which
  // leaves 44.5. After the division by 128 below, this changes s and t by whole units only.
  k -= static_cast<float>(Q_TruncateToInt(k) & ~127);
  vec3_t dir;
  VectorSubtract(v, RI.rvp.vieworigin, dir);
  // Tripling the height before normalising shrinks the horizontal offsets more the more steeply a
  // point lies above or below the eye.
  dir[2] *= 3.0f;
  // The direction, after the height stretch, is scaled to length 378.
  const float len = 378.0f / sqrtf(DotProduct(dir, dir));
  *s = (k + dir[0] * len) / 128.0f;
  *t = (k + dir[1] * len) / 128.0f;
}

void CloudQuad(const float *verts, float speed) {
  pglBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    float s, t;
    R_CloudTexCoord(verts + i * 3, speed, &s, &t);
    pglTexCoord2f(s, t);
    pglVertex3fv(verts + i * 3);
  }
  pglEnd();
}

// Each quad gets two layers. The solid sky texture is drawn in normal mode at speed 8, then the
// alpha sky texture in transparent-texture mode at speed 16, so the upper layer scrolls twice as
// fast. Blending is switched off at the end.
void R_CloudDrawPoly(const float *verts) {
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GL_SetRenderMode(kRenderNormal);
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(tr.solidskyTexture));
  CloudQuad(verts, 8.0f);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GL_SetRenderMode(kRenderTransTexture);
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(tr.alphaskyTexture));
  CloudQuad(verts, 16.0f);
  pglDisable(GL_BLEND);
}

void R_CloudRenderSide(int axis) {
  vec3_t c00, c01, c11, c10, up, right;
  CubeVertex(-1.0f, -1.0f, axis, c00);
  CubeVertex(-1.0f, 1.0f, axis, c01);
  CubeVertex(1.0f, 1.0f, axis, c11);
  CubeVertex(1.0f, -1.0f, axis, c10);
  // The corners are the side at s, t = ±1. Because right and up span the whole side, point() maps
  // 0..1 cell coordinates onto it.
  VectorSubtract(c11, c10, up);
  VectorSubtract(c11, c01, right);

  const float di = 1.0f / 12.0f;
  // There are 12 columns. The four upright sides get 24 rows of 1/24 each; the top and bottom get
  // 12 rows of 1/12.
  const float qi = axis < 4 ? 1.0f / 24.0f : 1.0f / 12.0f;
  const int rows = axis < 4 ? 24 : 12;
  const float smin = RI.skyMins[0][axis] * 0.5f + 0.5f, smax = RI.skyMaxs[0][axis] * 0.5f + 0.5f;
  const float tmin = RI.skyMins[1][axis] * 0.5f + 0.5f, tmax = RI.skyMaxs[1][axis] * 0.5f + 0.5f;

  const auto point = [&](float s, float t, float *out) {
    for (int j = 0; j < 3; ++j) out[j] = c00[j] + right[j] * s + up[j] * t;
  };
  for (int col = 0; col < 12; ++col) {
    const float s0 = col * di;
    // Cells wholly outside the bounds are skipped. With smin at 0.3, columns 0 to 2 end before it;
    // because s0 grows, the loop stops at the first column past smax.
    if (s0 < smin - di) continue;
    if (s0 > smax) break;
    for (int row = 0; row < rows; ++row) {
      const float t0 = row * qi;
      if (t0 < tmin - qi || t0 > tmax) continue;
      float quad[12];
      point(s0, t0, quad);
      point(s0, t0 + qi, quad + 3);
      point(s0 + di, t0 + qi, quad + 6);
      point(s0 + di, t0, quad + 9);
      R_CloudDrawPoly(quad);
    }
  }
}

void R_DrawClouds(void) {
  const float density = RI.fogDensity;
  if (RI.fogEnabled) pglFogf(GL_FOG_DENSITY, density * 0.25f);
  // The depth test is reversed and depth writes are off, so the cloud quads on the far cube pass
  // where the sky polygons laid a nearer depth and leave the depth buffer unchanged. LEQUAL and
  // depth writes are restored afterwards, and fog is quartered only while the clouds are drawn.
  pglDepthFunc(GL_GEQUAL);
  pglDepthMask(GL_FALSE);
  for (int i = 0; i < 6; ++i) {
    if (SideVisible(i)) R_CloudRenderSide(i);
  }
  pglDepthFunc(GL_LEQUAL);
  pglDepthMask(GL_TRUE);
  if (RI.fogEnabled) pglFogf(GL_FOG_DENSITY, density);
}

}  // namespace

// Clips recursively. Stages 0 to 5 split the polygon against skyclip[stage], and stage 6 projects
// the piece onto its side. The caller must give vecs room for nump + 1 vertices.
void ClipSkyPolygon(int nump, vec_t *vecs, int stage) {
  if (nump > kMaxClipVerts) {
    gEngfuncs.Host_Error("%s: MAX_CLIP_VERTS\n", "ClipSkyPolygon");
    return;
  }
  if (stage == 6) {
    ProjectSkyPolygon(nump, vecs);
    return;
  }

  enum { kFront, kBack, kOn };
  // One more than the largest polygon for the wrap-around copy of vertex 0.
  int sides[kMaxClipVerts + 1];
  float dists[kMaxClipVerts + 1];
  bool front = false, back = false;
  const float *norm = skyclip[stage];
  for (int i = 0; i < nump; ++i) {
    const float d = DotProduct(vecs + i * 3, norm);
    dists[i] = d;
    if (d > kOnEpsilon) {
      front = true;
      sides[i] = kFront;
    } else if (d < -kOnEpsilon) {
      back = true;
      sides[i] = kBack;
    } else {
      sides[i] = kOn;
    }
  }
  // With no vertex strictly on one side, the polygon does not cross this plane and goes on whole.
  if (!front || !back) {
    ClipSkyPolygon(nump, vecs, stage + 1);
    return;
  }

  // vecs holds room for the wrap-around vertex (the callers' contract).
  VectorCopy(vecs, vecs + nump * 3);
  sides[nump] = sides[0];
  dists[nump] = dists[0];

  // Each split list holds at most every vertex plus one crossing per edge.
  vec3_t newv[2][kMaxClipVerts * 2 + 1];
  int newc[2] = {0, 0};
  for (int i = 0; i < nump; ++i) {
    const float *v = vecs + i * 3;
    switch (sides[i]) {
      case kFront:
        VectorCopy(v, newv[0][newc[0]++]);
        break;
      case kBack:
        VectorCopy(v, newv[1][newc[1]++]);
        break;
      // A vertex on the plane goes into both halves.
      default:
        VectorCopy(v, newv[0][newc[0]++]);
        VectorCopy(v, newv[1][newc[1]++]);
        break;
    }
    // A crossing is made only on an edge whose ends lie strictly on opposite sides. For the last
    // edge, vertex i + 1 is the wrap-around copy.
    if (sides[i] == kOn || sides[i + 1] == kOn || sides[i + 1] == sides[i]) continue;
    // d is the fraction along the edge at which the distance reaches zero: distances 2 and -6 give
    // 2 / 8 = 0.25.
    const float d = dists[i] / (dists[i] - dists[i + 1]);
    for (int j = 0; j < 3; ++j) {
      // v[j + 3] is a component of vertex i + 1.
      const float e = v[j] + d * (v[j + 3] - v[j]);
      newv[0][newc[0]][j] = e;
      newv[1][newc[1]][j] = e;
    }
    ++newc[0];
    ++newc[1];
  }
  // Both halves go on to the next plane. Each newv row keeps one spare slot for the wrap copy that
  // the next stage writes.
  ClipSkyPolygon(newc[0], newv[0][0], stage + 1);
  ClipSkyPolygon(newc[1], newv[1][0], stage + 1);
}

// Frees the previous set's textures whose numbers are in 1..MAX_TEXTURES-1 and still loaded. It
// then zeroes the table, clears the world's sky box bit and copies six new numbers when they are
// given; a null argument leaves every slot 0, which R_DrawSkyBox draws gray.
void R_SetupSky(int *skyboxTextures) {
  for (int i = 0; i < 6; ++i) {
    const int texnum = tr.skyboxTextures[i];
    if (texnum > 0 && texnum < MAX_TEXTURES && R_GetTexture(static_cast<unsigned int>(texnum))->texnum != 0)
      GL_FreeTexture(static_cast<unsigned int>(texnum));
  }
  tr.skyboxbasenum = 5800;
  memset(tr.skyboxTextures, 0, sizeof(tr.skyboxTextures));
  if (tr.world != nullptr) tr.world->flags &= ~kWorldSkyBox;
  if (skyboxTextures != nullptr) memcpy(tr.skyboxTextures, skyboxTextures, sizeof(tr.skyboxTextures));
}

void R_ClearSkyBox(void) {
  for (int i = 0; i < 6; ++i) {
    // Mins start far above maxs, so the first projected point sets both, and a side that gets no
    // point fails SideVisible.
    RI.skyMins[0][i] = RI.skyMins[1][i] = 9999999.0f;
    RI.skyMaxs[0][i] = RI.skyMaxs[1][i] = -9999999.0f;
  }
}

void R_AddSkyBoxSurface(msurface_t *fa) {
  if (fa->polys == nullptr) return;
  if ((WorldFlags() & (kWorldCloudSky | kWorldSkyBox)) == kWorldCloudSky) {
    // Lays down depth where the sky is; the clouds are drawn behind it.
    const glpoly2_t *p = fa->polys;
    // Only the first polygon of the chain is drawn here, using the texture coordinates stored at
    // entries 3 and 4 of each vertex.
    pglBegin(GL_POLYGON);
    for (int i = 0; i < p->numverts; ++i) {
      pglTexCoord2f(p->verts[i][3], p->verts[i][4]);
      pglVertex3fv(p->verts[i]);
    }
    pglEnd();
  }
  for (const glpoly2_t *p = fa->polys; p != nullptr; p = p->next) {
    if (p->numverts > kMaxClipVerts) {
      gEngfuncs.Host_Error("%s: MAX_CLIP_VERTS\n", "ClipSkyPolygon");
      continue;
    }
    vec3_t verts[kMaxClipVerts + 1];
    // Vertices are taken relative to cullorigin, the centre of the cube, because the clip planes
    // pass through the origin.
    for (int i = 0; i < p->numverts; ++i) VectorSubtract(p->verts[i], RI.cullorigin, verts[i]);
    ClipSkyPolygon(p->numverts, verts[0], 0);
  }
}

void R_DrawSkyChain(void) {
  // On a cloud sky, the sky polygons are first drawn untextured in white. Texturing then comes
  // back, and the clouds are drawn over the collected bounds if the chain held any surface.
  const bool clouds = CloudSky();
  if (clouds) {
    pglDisable(GL_TEXTURE_2D);
    // The ES emulation samples whatever is bound even with texturing off: white keeps the
    // polygons plain.
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(tr.whiteTexture));
    pglColor3f(1.0f, 1.0f, 1.0f);
  }
  for (msurface_t *s = skychain; s != nullptr; s = s->texturechain) R_AddSkyBoxSurface(s);
  if (!clouds) return;
  pglEnable(GL_TEXTURE_2D);
  if (skychain != nullptr) R_DrawClouds();
  skychain = nullptr;
}

void R_DrawSkyBox(void) {
  // Fog is off for the sky box unless fogSkybox is set, and its density is halved while the box is
  // drawn. With GL_REPLACE, the texel colour is drawn without the vertex colour.
  if (!RI.fogSkybox) R_AllowFog(false);
  if (RI.fogEnabled) pglFogf(GL_FOG_DENSITY, RI.fogDensity * 0.5f);
  pglDisable(GL_BLEND);
  pglDisable(GL_ALPHA_TEST);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

  for (int i = 0; i < 6; ++i) {
    if (!SideVisible(i)) continue;
    const int texnum = tr.skyboxTextures[r_skyTexOrder[i]];
    // A slot holding 0 draws grayTexture.
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(texnum != 0 ? texnum : tr.grayTexture));
    pglBegin(GL_QUADS);
    // The corners are sent in the order min/min, min/max, max/max, max/min.
    MakeSkyVec(RI.skyMins[0][i], RI.skyMins[1][i], i);
    MakeSkyVec(RI.skyMins[0][i], RI.skyMaxs[1][i], i);
    MakeSkyVec(RI.skyMaxs[0][i], RI.skyMaxs[1][i], i);
    MakeSkyVec(RI.skyMaxs[0][i], RI.skyMins[1][i], i);
    pglEnd();
  }

  if (!RI.fogSkybox) R_AllowFog(true);
  if (RI.fogEnabled) pglFogf(GL_FOG_DENSITY, RI.fogDensity);
  R_LoadIdentity();
}
