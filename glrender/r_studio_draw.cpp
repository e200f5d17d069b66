// Studio mesh submission: vertices moved by their bones (rigid or weighted), normals
// lit, chrome and glow-shell hulls, meshes ordered and drawn as indexed arrays or
// immediate strips and fans; the blend state of the render modes.
// A submodel whose records or triangle commands do not fit the file or the fixed
// arrays is not drawn.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "glrender/gl_render_modes.h"
#include "glrender/gl_state.h"
#include "glrender/gl_stats.h"
#include "glrender/gl_triapi.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "public/studio_check.h"

namespace {

// Turns a byte offset from the header into a pointer with no range check; callers test the range
// with Inside or rely on R_StudioSubmodelDefect having passed.
template <typename T>
T *At(const studiohdr_t *h, long long offset) {
  return reinterpret_cast<T *>(reinterpret_cast<byte *>(const_cast<studiohdr_t *>(h)) + offset);
}

// True when count records of the given size, starting at offset, end at or before the file's
// length: offset 100 with three 12-byte records ends at 136.
bool Inside(const studiohdr_t *h, long long offset, long long count, long long size) {
  return offset >= 0 && count >= 0 && offset + count * size <= h->length;
}

// The submodel's records, checked against the file and the fixed arrays. Meshes,
// vertices, normals and textures may lie between 4-byte boundaries and are copied out
// one at a time (Mesh, Vector, Texture).
struct Submodel {
  const byte *meshes;
  const byte *vertbone;
  const byte *verts;
  const byte *normbone;
  const byte *norms;
  const mstudioboneweight_t *vertweights;  // null for a rigid model
  const mstudioboneweight_t *normweights;
  const byte *textures;
  const short *skins;  // the row of the entity's skin family
};

// Copies record j out by value from byte offset j times the record size, so an unaligned record is
// never read in place.
mstudiomesh_t Mesh(const byte *meshes, int j) {
  return StudioRead<mstudiomesh_t>(meshes + static_cast<long long>(j) * sizeof(mstudiomesh_t));
}
mstudiotexture_t Texture(const byte *textures, int j) {
  return StudioRead<mstudiotexture_t>(textures + static_cast<long long>(j) * sizeof(mstudiotexture_t));
}
void Vector(const byte *table, int i, float out[3]) {
  std::memcpy(out, table + static_cast<long long>(i) * sizeof(float[3]), sizeof(float[3]));
}

// The triangle commands of a mesh, every record in range, the counts they add to the
// submission arrays; false when the stream leaves the file or names a missing vertex.
bool ScanCommands(const studiohdr_t *h, const mstudiomodel_t *m, const mstudiomesh_t &mesh, unsigned int &records,
                  unsigned int &elems) {
  // A stream is a short count followed by that many records of four shorts (vertex, normal, s, t);
  // a positive count is a strip, a negative one a fan, and zero ends the mesh.
  long long at = mesh.triindex;
  if (!StudioOffsetFits(at)) return false;
  for (;;) {
    // Each count is range-checked before it is read, so a stream with no terminating zero fails at
    // the file's end.
    if (!Inside(h, at, 1, sizeof(short))) return false;
    int count = *At<short>(h, at);
    at += sizeof(short);
    if (count == 0) return true;
    if (count < 0) count = -count;
    if (!Inside(h, at, count, 4 * sizeof(short))) return false;
    const short *record = At<short>(h, at);
    for (int i = 0; i < count; ++i, record += 4) {
      // Drawing indexes g_studio.verts and the normal tables by these numbers without checks, so
      // every record is tested here.
      if (record[0] < 0 || record[0] >= m->numverts || record[1] < 0 || record[1] >= m->numnorms) return false;
    }
    at += static_cast<long long>(count) * 4 * sizeof(short);
    records += count;
    // Matches what R_StudioBuildIndices writes: one index for each of the first three vertices,
    // then three per vertex; a strip of 5 gives 3 + 2 * 3 = 9.
    elems += count < 3 ? count : 3 + (count - 3) * 3;
  }
}

// Sets pointers only; it assumes R_StudioSubmodelDefect has accepted the submodel and that skin
// already lies within the skin families.
void Prepare(const studiohdr_t *h, const mstudiomodel_t *m, int skin, Submodel &out) {
  out.meshes = At<byte>(h, m->meshindex);
  out.vertbone = At<byte>(h, m->vertinfoindex);
  out.verts = At<byte>(h, m->vertindex);
  out.normbone = At<byte>(h, m->norminfoindex);
  out.norms = At<byte>(h, m->normindex);
  out.textures = At<byte>(h, h->textureindex);
  // Family skin starts skin * numskinref shorts into the table: skin 2 with 5 references starts at
  // entry 10.
  out.skins = At<short>(h, h->skinindex) + static_cast<long long>(skin) * h->numskinref;
  out.vertweights = out.normweights = nullptr;
  // The same condition as in R_StudioSubmodelDefect, so weights are used only where they were
  // checked; otherwise both stay null and the model is drawn rigid.
  if ((h->flags & STUDIOHDR_BONE_WEIGHTS) != 0 && m->blendvertinfoindex != 0 && m->blendnorminfoindex != 0) {
    out.vertweights = At<mstudioboneweight_t>(h, m->blendvertinfoindex);
    out.normweights = At<mstudioboneweight_t>(h, m->blendnorminfoindex);
  }
}

const char *Say(char *out, size_t size, const char *text, long long a = 0, long long b = 0) {
  std::snprintf(out, size, text, a, b);
  return out;
}

}  // namespace

// Returns null when the submodel can be drawn, else the message in out; counts are tested against
// the fixed arrays before any range, and ranges before any record is read.
const char *R_StudioSubmodelDefect(const studiohdr_t *h, const mstudiomodel_t *m, char *out, size_t size) {
  // g_studio.meshes is indexed by mesh and the vertex arrays by vertex, so the counts must fit
  // MAX_STUDIO_MESHES and MAX_STUDIO_VERTS.
  if (m->nummesh < 0 || m->nummesh > MAX_STUDIO_MESHES) return Say(out, size, "a submodel has %lld meshes", m->nummesh);
  if (m->numverts < 0 || m->numverts > MAX_STUDIO_VERTS || m->numnorms < 0 || m->numnorms > MAX_STUDIO_VERTS)
    return Say(out, size, "a submodel has %lld vertices", m->numverts);
  if (!Inside(h, m->meshindex, m->nummesh, sizeof(mstudiomesh_t)) || !Inside(h, m->vertinfoindex, m->numverts, 1) ||
      !Inside(h, m->vertindex, m->numverts, 12) || !Inside(h, m->norminfoindex, m->numnorms, 1) ||
      !Inside(h, m->normindex, m->numnorms, 12))
    return Say(out, size, "the records of a submodel lie outside the file");
  if ((m->nummesh > 0 && !StudioOffsetFits(m->meshindex)) || (m->numverts > 0 && !StudioOffsetFits(m->vertindex)) ||
      (m->numnorms > 0 && !StudioOffsetFits(m->normindex)))
    return Say(out, size, "the records of a submodel lie at an odd offset");
  // Every mesh reads the skin table and a texture when lit and drawn, so a submodel with meshes
  // needs both.
  if (m->nummesh > 0 && (h->numtextures <= 0 || h->textureindex <= 0 || h->numskinref <= 0 || h->numskinfamilies <= 0))
    return Say(out, size, "meshes without textures");
  const auto *verts = At<byte>(h, m->vertinfoindex);
  const auto *norms = At<byte>(h, m->norminfoindex);
  // Bone numbers index bonestransform, so each must lie below numbones.
  for (int i = 0; i < m->numverts; ++i)
    if (verts[i] >= h->numbones) return Say(out, size, "vertex %lld is on a missing bone", i);
  for (int i = 0; i < m->numnorms; ++i)
    if (norms[i] >= h->numbones) return Say(out, size, "normal %lld is on a missing bone", i);
  if ((h->flags & STUDIOHDR_BONE_WEIGHTS) != 0 && m->blendvertinfoindex != 0 && m->blendnorminfoindex != 0) {
    if (!Inside(h, m->blendvertinfoindex, m->numverts, sizeof(mstudioboneweight_t)) ||
        !Inside(h, m->blendnorminfoindex, m->numnorms, sizeof(mstudioboneweight_t)))
      return Say(out, size, "the bone weights of a submodel lie outside the file");
    const auto *vw = At<mstudioboneweight_t>(h, m->blendvertinfoindex);
    const auto *nw = At<mstudioboneweight_t>(h, m->blendnorminfoindex);
    for (int i = 0; i < m->numverts; ++i)
      if (!StudioWeightSound(vw[i], h->numbones)) return Say(out, size, "vertex %lld is weighted to a missing bone", i);
    for (int i = 0; i < m->numnorms; ++i)
      if (!StudioWeightSound(nw[i], h->numbones)) return Say(out, size, "normal %lld is weighted to a missing bone", i);
  }
  const auto *meshes = At<byte>(h, m->meshindex);
  const auto *skins = At<short>(h, h->skinindex);
  unsigned int records = 0, elems = 0;
  long long owned = 0;
  for (int j = 0; j < m->nummesh; ++j) {
    const mstudiomesh_t mesh = Mesh(meshes, j);
    if (mesh.skinref < 0 || mesh.skinref >= h->numskinref) return Say(out, size, "mesh %lld has a missing skin", j);
    // Every family is checked, not only family 0, because the entity's skin picks the row: family
    // 2 with 4 references and skinref 1 reads entry 9.
    for (int f = 0; f < h->numskinfamilies; ++f) {
      const int texture = skins[static_cast<long long>(f) * h->numskinref + mesh.skinref];
      if (texture < 0 || texture >= h->numtextures) return Say(out, size, "mesh %lld names texture %lld", j, texture);
    }
    // Lighting walks normals one after another across meshes, so their sum must stay within
    // numnorms: with 10 normals, meshes of 6 and 5 fail at the second.
    if (mesh.numnorms < 0 || (owned += mesh.numnorms) > m->numnorms)
      return Say(out, size, "mesh %lld owns more normals than there are", j);
    if (!ScanCommands(h, m, mesh, records, elems))
      return Say(out, size, "the triangles of mesh %lld leave the file, lie at an odd offset or name missing vertices",
                 j);
  }
  // The arrays fill across all meshes of the submodel, so the totals, not each mesh, must fit
  // MAX_STUDIO_VERTS and MAX_STUDIO_ELEMS.
  if (records > MAX_STUDIO_VERTS || elems > MAX_STUDIO_ELEMS)
    return Say(out, size, "a submodel draws %lld vertex records in one pass", records);
  return nullptr;
}

namespace {

void TransformPoint(const float m[3][4], const float in[3], float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3];
}
void RotatePoint(const float m[3][4], const float in[3], float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
}

bool FogOn(void) { return RI.fogEnabled; }
// Fog comes back only when gl_fog is set as well, the same rule R_StudioResetTriangleState uses.
void FogBack(void) {
  if (RI.fogEnabled && gl_fog.value != 0.0f) pglEnable(GL_FOG);
}

}  // namespace

// Converts an IEEE half to a float; zero keeps only its sign.
float R_StudioHalfToFloat(uint16_t h) {
  uint32_t bits = static_cast<uint32_t>(h & 0x8000) << 16;
  const uint32_t exponent = (h >> 10) & 0x1F;
  uint32_t mantissa = h & 0x3FF;
  if (exponent != 0) {
    // A normal half keeps its bits shifted 13 places with the exponent rebased from 15 to 127:
    // 0x3C00 (1.0) becomes 0x07800000 + 0x38000000 = 0x3F800000.
    bits |= (static_cast<uint32_t>(h & 0x7FFF) << 13) + 0x38000000u;
  } else if (mantissa != 0) {
    // A subnormal is shifted until its leading bit reaches bit 10, lowering the exponent each
    // time: 0x0001 takes ten shifts, leaving exponent 103, which is 2^-24.
    uint32_t e = 113;
    while ((mantissa & 0x400) == 0) {
      mantissa <<= 1;
      --e;
    }
    bits |= (e << 23) | ((mantissa & 0x3FF) << 13);
  }
  float f;
  std::memcpy(&f, &bits, sizeof(f));
  return f;
}

// Counts the bones that are not -1 and uses the first n entries; with fewer than two it copies
// bone 0's world transform unchanged.
void R_StudioComputeSkinMatrix(const mstudioboneweight_t *w, float out[3][4]) {
  int n = 0;
  for (int k = 0; k < 3; ++k)
    if (w->bone[k] != -1) ++n;
  if (w->bone[3] != -1) ++n;
  if (n < 2) {
    std::memcpy(out, g_studio.worldtransform[w->bone[0]], sizeof(float[3][4]));
    return;
  }
  float weights[4];
  float total = 0.0f;
  for (int k = 0; k < n; ++k) total += weights[k] = w->weight[k] / 255.0f;
  // A total below 1 is made up on the first bone: weights 128 and 64 give 0.502 + 0.251, and the
  // first becomes 0.749 so they sum to 1; a total above 1 is kept.
  if (total < 1.0f) weights[0] += 1.0f - total;
  std::memset(out, 0, sizeof(float[3][4]));
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) out[i][j] += weights[k] * g_studio.worldtransform[w->bone[k]][i][j];
}

// state is the number of vertices already emitted in this strip or fan, and g_studio.numverts must
// still be the new vertex's index, so the caller increments it afterwards.
int R_StudioBuildIndices(bool strip, int state) {
  const unsigned int i = g_studio.numverts;
  uint16_t *e = g_studio.arrayelems + g_studio.numelems;
  if (state < 3) {
    e[0] = static_cast<uint16_t>(i);
    g_studio.numelems += 1;
  } else if (strip) {
    // Strips swap the first two indices on every odd state so each triangle keeps the same
    // winding.
    if ((state & 1) != 0) {
      e[0] = static_cast<uint16_t>(i - 1);
      e[1] = static_cast<uint16_t>(i - 2);
    } else {
      e[0] = static_cast<uint16_t>(i - 2);
      e[1] = static_cast<uint16_t>(i - 1);
    }
    e[2] = static_cast<uint16_t>(i);
    g_studio.numelems += 3;
  } else {
    // i - state is the fan's first vertex: a fan begun at vertex 10 gives 10, 13, 14 at state 4.
    e[0] = static_cast<uint16_t>(i - state);
    e[1] = static_cast<uint16_t>(i - 1);
    e[2] = static_cast<uint16_t>(i);
    g_studio.numelems += 3;
  }
  return state + 1;
}

void R_StudioDrawPoints(void) {
  const studiohdr_t *h = m_pStudioHeader;
  cl_entity_t *e = RI.currententity;
  if (h == nullptr || m_pSubModel == nullptr || e == nullptr) return;
  g_studio.numverts = g_studio.numelems = 0;
  // A skin outside 1 to numskinfamilies - 1 falls back to family 0.
  const int skin = e->curstate.skin > 0 && e->curstate.skin < h->numskinfamilies ? e->curstate.skin : 0;
  // The header check must come first: Prepare and every loop below read records without checks of
  // their own.
  if (!R_StudioHeaderIsSound(h->name, h)) return;
  const auto submodel = StudioRead<mstudiomodel_t>(m_pSubModel);
  const mstudiomodel_t *m = &submodel;
  Submodel sub;
  Prepare(h, m, skin, sub);
  const bool weighted = sub.vertweights != nullptr;

  // Vertices.
  for (int i = 0; i < m->numverts; ++i) {
    float vert[3];
    Vector(sub.verts, i, vert);
    if (weighted) {
      float skinmat[3][4];
      // Weighted vertices use worldtransform through the skin matrix; rigid ones use
      // bonestransform of their bone.
      R_StudioComputeSkinMatrix(&sub.vertweights[i], skinmat);
      TransformPoint(skinmat, vert, g_studio.verts[i]);
    } else {
      TransformPoint(g_studio.bonestransform[sub.vertbone[i]], vert, g_studio.verts[i]);
    }
    R_LightStrength(sub.vertbone[i], vert, g_studio.lightpos[i]);
  }
  if (weighted) {
    for (int i = 0; i < m->numnorms; ++i) {
      float skinmat[3][4], norm[3];
      Vector(sub.norms, i, norm);
      R_StudioComputeSkinMatrix(&sub.normweights[i], skinmat);
      RotatePoint(skinmat, norm, g_studio.norms[i]);
    }
  }

  // Glow shell: smooth normals over the transformed hull.
  float shell = 0.0f;
  const bool glowshell = e->curstate.renderfx == kRenderFxGlowShell;
  byte shellcolour[4] = {255, 255, 255, 255};
  if (glowshell) {
    std::fill(g_studio.chromeage, g_studio.chromeage + MAX_STUDIO_BONES, 0);
    // normaltable starts at -1 for each vertex, meaning no normal seen yet, and norms are zeroed
    // so face normals can be summed.
    std::fill(g_studio.normaltable, g_studio.normaltable + m->numverts, -1);
    std::memset(g_studio.norms, 0, sizeof(float[3]) * m->numverts);
    const float a = static_cast<float>((r_glowshellfreq != nullptr ? r_glowshellfreq->value : 0.0f) * g_studio.time);
    g_studio.chrome_origin[0] = cosf(a) * 4000.0f;
    g_studio.chrome_origin[1] = sinf(a) * 4000.0f;
    g_studio.chrome_origin[2] = cosf(a * 0.33f) * 4000.0f;
    const uint8_t *c = e->curstate.rendercolor;
    float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (c[0] != 0 || c[1] != 0 || c[2] != 0) {
      for (int k = 0; k < 3; ++k) rgba[k] = c[k] / 255.0f;
    }
    for (int k = 0; k < 3; ++k) shellcolour[k] = c[k];
    TriColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
    pglColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
    // The hull is pushed out renderamt / 128 units, at least 1/128: renderamt 64 gives 0.5.
    shell = std::max(1.0f / 128.0f, e->curstate.renderamt / 128.0f);
    for (int j = 0; j < m->nummesh; ++j) {
      const short *cmd = At<short>(h, Mesh(sub.meshes, j).triindex);
      // The commands passed ScanCommands, so they are walked here without bounds tests.
      while (int count = *cmd++) {
        const bool strip = count > 0;
        if (count < 0) count = -count;
        // Each vertex keeps the first normal it is paired with, used later for its chrome
        // coordinates.
        for (int i = 0; i < count; ++i)
          if (g_studio.normaltable[cmd[i * 4]] == -1) g_studio.normaltable[cmd[i * 4]] = cmd[i * 4 + 1];
        // Triangle k of a strip turns every other time so that all face one way.
        for (int k = 0; k + 2 < count; ++k) {
          // A fan pivots on its first vertex; a strip starts at vertex k.
          int p0 = strip ? cmd[k * 4] : cmd[0], p1 = cmd[(k + 1) * 4];
          const int p2 = cmd[(k + 2) * 4];
          if (strip && (k & 1) != 0) std::swap(p0, p1);
          float d1[3], d2[3], face[3];
          VectorSubtract(g_studio.verts[p2], g_studio.verts[p0], d1);
          VectorSubtract(g_studio.verts[p1], g_studio.verts[p0], d2);
          // The unnormalised cross product (p2 - p0) x (p1 - p0) is added to all three corners, so
          // larger triangles weigh more in the smooth normal.
          face[0] = d1[1] * d2[2] - d1[2] * d2[1];
          face[1] = d1[2] * d2[0] - d1[0] * d2[2];
          face[2] = d1[0] * d2[1] - d1[1] * d2[0];
          for (int v : {p0, p1, p2}) VectorAdd(g_studio.norms[v], face, g_studio.norms[v]);
        }
        cmd += count * 4;
      }
    }
    for (int i = 0; i < m->numverts; ++i) {
      const float length = sqrtf(DotProduct(g_studio.norms[i], g_studio.norms[i]));
      if (length > 0.0f)
        for (int k = 0; k < 3; ++k) g_studio.norms[i][k] /= length;
    }
  }

  // Lighting, mesh by mesh.
  int normal = 0;
  // normal runs on across meshes because each mesh owns the next numnorms normals in file order.
  for (int j = 0; j < m->nummesh; ++j) {
    const mstudiomesh_t mesh = Mesh(sub.meshes, j);
    const int flags = g_nForceFaceFlags | static_cast<int>(Texture(sub.textures, sub.skins[mesh.skinref]).flags);
    g_studio.meshes[j].mesh =
        reinterpret_cast<mstudiomesh_t *>(const_cast<byte *>(sub.meshes) + static_cast<long long>(j) * sizeof(mesh));
    g_studio.meshes[j].flags = flags;
    for (int n = 0; n < mesh.numnorms; ++n, ++normal) {
      const int bone = sub.normbone[normal];
      float *lv = g_studio.lightvalues[normal];
      float stored[3];
      Vector(sub.norms, normal, stored);
      // Additive entities light every channel with tr.blend; fullbright textures take the light
      // colour as is.
      if (e->curstate.rendermode == kRenderTransAdd) {
        lv[0] = lv[1] = lv[2] = tr.blend;
      } else if ((flags & STUDIOTEX_FULLBRIGHT) != 0) {
        VectorCopy(g_studio.lightcolor, lv);
      } else {
        float value;
        const float *normlit = weighted ? g_studio.norms[normal] : stored;
        // Weighted models light the rotated normal with bone -1; rigid ones light the stored
        // normal with its bone.
        R_StudioLighting(&value, weighted ? -1 : bone, flags, normlit);
        for (int k = 0; k < 3; ++k) lv[k] = value * g_studio.lightcolor[k];
      }
      if ((flags & STUDIOTEX_CHROME) != 0) R_StudioSetupChrome(g_studio.chrome[normal], bone, stored);
    }
  }

  // Ordering: masked, then plain, then additive.
  if (r_studio_sort_textures.value != 0.0f) {
    // A texture both additive and masked ranks as additive; stable_sort keeps file order within
    // each rank.
    const auto rank = [](const sortedmesh_t &s) {
      if ((s.flags & STUDIOTEX_ADDITIVE) != 0) return 2;
      return (s.flags & STUDIOTEX_MASKED) != 0 ? 0 : 1;
    };
    std::stable_sort(g_studio.meshes, g_studio.meshes + m->nummesh,
                     [&](const sortedmesh_t &a, const sortedmesh_t &b) { return rank(a) < rank(b); });
  }

  // Face culling of the mirrored view model.
  if (glState.faceCull != 0) {
    // A view model with cl_righthand positive sets fFlipViewModel and calls GL_Cull(0); every
    // other entity culls front faces.
    if (cl_righthand != nullptr && cl_righthand->value > 0.0f && e == tr.viewent) {
      tr.fFlipViewModel = true;
      GL_Cull(0);
    } else {
      tr.fFlipViewModel = false;
      GL_Cull(GL_FRONT);
    }
  }

  // Drawing.
  const bool elements = r_studio_drawelements.value != 0.0f;
  for (int j = 0; j < m->nummesh; ++j) {
    const auto mesh = StudioRead<mstudiomesh_t>(g_studio.meshes[j].mesh);
    const mstudiotexture_t texture = Texture(sub.textures, sub.skins[mesh.skinref]);
    const int flags = g_nForceFaceFlags | static_cast<int>(texture.flags);
    g_nFaceFlags = flags;
    // tr.blend is saved per mesh because a masked mesh in normal mode forces it to 1.
    const float oldblend = tr.blend;
    if ((flags & STUDIOTEX_MASKED) != 0) {
      pglEnable(GL_ALPHA_TEST);
      pglAlphaFunc(GL_GREATER, 0.5f);
      pglDepthMask(GL_TRUE);
      if (e->curstate.rendermode == kRenderNormal) tr.blend = 1.0f;
    } else if ((flags & STUDIOTEX_ADDITIVE) != 0) {
      // In normal mode additive meshes add without depth writes or fog; other render modes only
      // change the blend function.
      if (e->curstate.rendermode == kRenderNormal) {
        pglBlendFunc(GL_ONE, GL_ONE);
        pglDepthMask(GL_FALSE);
        pglEnable(GL_BLEND);
        if (FogOn()) pglDisable(GL_FOG);
      } else {
        pglBlendFunc(GL_SRC_ALPHA, GL_ONE);
      }
    }
    R_StudioSetupSkin(const_cast<studiohdr_t *>(h), sub.skins[mesh.skinref]);
    // Texel coordinates are divided by the texture size: s 128 on a 256-wide texture gives 0.5; a
    // zero size leaves coordinates unscaled.
    const float s_scale = texture.width > 0 ? 1.0f / texture.width : 1.0f;
    const float t_scale = texture.height > 0 ? 1.0f / texture.height : 1.0f;

    // The arrays continue from earlier meshes, so first and first_elem mark where this mesh
    // starts.
    const unsigned int first = g_studio.numverts;
    const unsigned int first_elem = g_studio.numelems;
    const short *cmd = At<short>(h, mesh.triindex);
    while (int count = *cmd++) {
      const bool strip = count > 0;
      if (count < 0) count = -count;
      if (!elements) pglBegin(strip ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN);
      int state = 0;
      for (int i = 0; i < count; ++i, cmd += 4) {
        byte colour[4];
        float coord[2];
        const float *position = g_studio.verts[cmd[0]];
        float shifted[3];
        // Only the glow shell sets shell, so chrome meshes there are moved out along the smoothed
        // normal and take the shell colour.
        if ((flags & STUDIOTEX_CHROME) != 0 && shell > 0.0f) {
          std::memcpy(colour, shellcolour, 4);
          for (int k = 0; k < 3; ++k) shifted[k] = position[k] + g_studio.norms[cmd[0]][k] * shell;
          position = shifted;
          // The vertex's first normal from normaltable gives the chrome coordinates, the command's
          // own normal only when none was recorded.
          const int n = g_studio.normaltable[cmd[0]] >= 0 ? g_studio.normaltable[cmd[0]] : cmd[1];
          coord[0] = g_studio.chrome[n][0] * s_scale;
          coord[1] = g_studio.chrome[n][1] * t_scale;
        } else {
          float stored[3];
          Vector(sub.norms, cmd[1], stored);
          R_StudioSetColorArray(cmd, stored, colour);
          if ((flags & STUDIOTEX_CHROME) != 0) {
            coord[0] = g_studio.chrome[cmd[1]][0] * s_scale;
            coord[1] = g_studio.chrome[cmd[1]][1] * t_scale;
          } else if ((flags & STUDIOTEX_HALF_UV) != 0) {
            // Half-precision coordinates are used as stored, with no texel scaling.
            coord[0] = R_StudioHalfToFloat(static_cast<uint16_t>(cmd[2]));
            coord[1] = R_StudioHalfToFloat(static_cast<uint16_t>(cmd[3]));
          } else {
            coord[0] = cmd[2] * s_scale;
            coord[1] = cmd[3] * t_scale;
          }
        }
        if (elements) {
          const unsigned int v = g_studio.numverts;
          VectorCopy(position, g_studio.arrayverts[v]);
          g_studio.arraycoord[v][0] = coord[0];
          g_studio.arraycoord[v][1] = coord[1];
          std::memcpy(g_studio.arraycolor[v], colour, 4);
          // Indices are built before numverts is incremented, as R_StudioBuildIndices requires.
          state = R_StudioBuildIndices(strip, state);
          g_studio.numverts++;
        } else {
          if ((flags & STUDIOTEX_CHROME) != 0 && shell > 0.0f)
            pglColor4ub(colour[0], colour[1], colour[2], colour[3]);
          else
            pglColor4ubv(colour);
          pglTexCoord2f(coord[0], coord[1]);
          pglVertex3fv(position);
        }
      }
      if (!elements) pglEnd();
    }
    if (elements && g_studio.numelems > first_elem) {
      // When chrome is forced the colour array stays off, so the current GL colour applies instead
      // of per-vertex colours.
      const bool colours = (g_nForceFaceFlags & STUDIOTEX_CHROME) == 0;
      pglEnableClientState(GL_VERTEX_ARRAY);
      pglVertexPointer(3, GL_FLOAT, 12, g_studio.arrayverts);
      pglEnableClientState(GL_TEXTURE_COORD_ARRAY);
      pglTexCoordPointer(2, GL_FLOAT, 0, g_studio.arraycoord);
      if (colours) {
        pglEnableClientState(GL_COLOR_ARRAY);
        pglColorPointer(4, GL_UNSIGNED_BYTE, 0, g_studio.arraycolor);
      }
      GL_DrawRangeElements(GL_TRIANGLES, first, g_studio.numverts - 1, g_studio.numelems - first_elem,
                           GL_UNSIGNED_SHORT, g_studio.arrayelems + first_elem);
      pglDisableClientState(GL_VERTEX_ARRAY);
      pglDisableClientState(GL_TEXTURE_COORD_ARRAY);
      if (colours) pglDisableClientState(GL_COLOR_ARRAY);
    }
    // Undoes the mesh's state under the same cases that set it, putting the alpha reference back
    // to 0.
    if ((flags & STUDIOTEX_MASKED) != 0) {
      pglAlphaFunc(GL_GREATER, 0.0f);
      pglDisable(GL_ALPHA_TEST);
    } else if ((flags & STUDIOTEX_ADDITIVE) != 0 && e->curstate.rendermode == kRenderNormal) {
      pglDepthMask(GL_TRUE);
      pglDisable(GL_BLEND);
      FogBack();
    }
    r_stats.c_studio_polys += mesh.numtris;
    tr.blend = oldblend;
  }
}

void GL_StudioSetRenderMode(int rendermode) {
  // The client library's studio renderer calls this per body part too.
  GL_EnterRenderMode(ModeDrawer::kStudioPart, rendermode);
}
