// Placing a decal: the engine names a point, a texture and a brush model; the model's
// BSP tree is walked to the faces within 4 units of the point, and each face that the
// decal's square reaches gets a decal entry with its clipped polygon.
#include <math.h>
#include <string.h>

#include "glrender/gl_texture.h"
#include "glrender/r_decals.h"
#include "glrender/r_entries.h"

namespace {

// One shot, built once and offered to every face near the point.
struct decalinfo_t {
  vec3_t m_Position;
  model_t *m_pModel;
  int m_iTexture;
  int m_Size;  // half the larger side of the texture's source size
  int m_Flags;
  int m_Entity;
  float m_scale;
  int m_decalWidth, m_decalHeight;
  vec3_t m_Basis[3];
};

// Model flag of the struck model that FDECAL_PLAIN_MODEL reports missing.
constexpr int kModelFlagDecalCarrier = 0x2;
// A face takes the decal only while the point lies closer than this to its plane.
constexpr float kFaceDistance = 4.0f;

// While a saved game or level is being connected, the engine shoots its saved decals
// again; one already on the surface is not placed twice.
bool R_LevelLoading(void) {
  const intptr_t state = gEngfuncs.EngineGetParm(PARM_CONNSTATE, 0);
  return state == ca_connected || state == ca_validate;
}

decal_t *R_DecalAlloc(void) {
  const int limit = R_DecalLimit();
  int index = gDecalCount;
  for (int tries = 1;; ++tries, ++index) {
    if (index >= limit) index = 0;
    if ((gDecalPool[index].flags & FDECAL_PERMANENT) == 0 || tries >= limit) break;
  }
  gDecalCount = index + 1;
  return &gDecalPool[index];
}

// The existing decal the new one would cover most thinly, when more than five of them
// are covered by more than 0.6 of their area.
decal_t *R_DecalFindOverlap(const decalinfo_t *req, msurface_t *surf, const gl_texture_t *glt) {
  vec3_t h, v;
  VectorScale(req->m_Basis[0], glt->srcWidth / req->m_scale * 0.5f, h);
  VectorScale(req->m_Basis[1], glt->srcHeight / req->m_scale * 0.5f, v);
  vec3_t minus_h, plus_h, minus_v, plus_v;
  VectorSubtract(req->m_Position, h, minus_h);
  VectorAdd(req->m_Position, h, plus_h);
  VectorSubtract(req->m_Position, v, minus_v);
  VectorAdd(req->m_Position, v, plus_v);

  decal_t *smallest = nullptr;
  float smallest_fraction = 2.0f;
  int overlaps = 0;
  for (decal_t *d = surf->pdecals; d != nullptr; d = d->pnext) {
    if ((d->flags & FDECAL_PERMANENT) != 0) continue;
    const gl_texture_t *its = R_DecalImage(d->texture);
    if (its == nullptr) continue;
    vec3_t basis[3], u, w;
    R_DecalComputeBasis(surf, d->flags, basis);
    VectorScale(basis[0], d->scale / its->srcWidth, u);
    VectorScale(basis[1], d->scale / its->srcHeight, w);
    const float ua = fmaxf(0.0f, DotProduct(u, minus_h) - d->dx + 0.5f);
    const float va = fmaxf(0.0f, DotProduct(w, minus_v) - d->dy + 0.5f);
    const float ub = fminf(1.0f, DotProduct(u, plus_h) - d->dx + 0.5f);
    const float vb = fminf(1.0f, DotProduct(w, plus_v) - d->dy + 0.5f);
    if (!(ua < 1.0f && va < 1.0f && ub > 0.0f && vb > 0.0f)) continue;
    const float fraction = (ub - ua) * (vb - va);
    if (fraction <= 0.6f) continue;
    ++overlaps;
    if (fraction <= smallest_fraction) {
      smallest_fraction = fraction;
      smallest = d;
    }
  }
  return overlaps > 5 ? smallest : nullptr;
}

void R_DecalCreatePoly(decal_t *pdecal, msurface_t *surf) {
  int count = 0;
  const float *verts = R_DecalSetupVerts(pdecal, surf, pdecal->texture, &count);
  if (verts == nullptr) return;
  const size_t vertbytes = sizeof(float) * VERTEXSIZE * static_cast<size_t>(count);
  glpoly2_t *poly = static_cast<glpoly2_t *>(Mem_Calloc(r_temppool, offsetof(glpoly2_t, verts) + vertbytes));
  if (poly == nullptr) return;
  poly->flags = surf->flags;
  poly->numverts = count;
  memcpy(poly->verts, verts, vertbytes);
  pdecal->polys = poly;
}

void R_DecalCreate(decalinfo_t *req, msurface_t *surf) {
  const gl_texture_t *glt = R_DecalImage(req->m_iTexture);
  if (glt == nullptr) return;
  decal_t *reuse = surf->pdecals != nullptr ? R_DecalFindOverlap(req, surf, glt) : nullptr;
  if (R_DecalLimit() == 0) return;
  decal_t *pdecal = reuse != nullptr ? reuse : R_DecalAlloc();

  R_DecalUnlink(pdecal);
  VectorCopy(req->m_Position, pdecal->position);
  pdecal->flags = static_cast<short>(req->m_Flags);
  pdecal->entityIndex = static_cast<short>(req->m_Entity);
  pdecal->scale = req->m_scale;
  pdecal->texture = static_cast<short>(req->m_iTexture);

  int count = 0;
  R_DecalVertsClip(pdecal, surf, req->m_iTexture, &count);
  if (count == 0) return;

  decal_t **tail = &surf->pdecals;
  while (*tail != nullptr) tail = &(*tail)->pnext;
  *tail = pdecal;
  pdecal->pnext = nullptr;
  pdecal->psurface = surf;
  R_DecalCreatePoly(pdecal, surf);
  R_AddDecalVBO(pdecal, surf);
}

bool R_DecalAlreadyThere(const decalinfo_t *req, const msurface_t *surf) {
  for (const decal_t *d = surf->pdecals; d != nullptr; d = d->pnext) {
    if (d->texture == req->m_iTexture && d->position[0] == req->m_Position[0] && d->position[1] == req->m_Position[1] &&
        d->position[2] == req->m_Position[2])
      return true;
  }
  return false;
}

void R_DecalSurface(msurface_t *surf, decalinfo_t *req) {
  if ((surf->flags & (SURF_DRAWSKY | SURF_DRAWTURB | SURF_CONVEYOR)) != 0) return;
  if ((surf->flags & SURF_TRANSPARENT) != 0 && !glState.stencilEnabled) return;
  if (surf->texinfo == nullptr || surf->plane == nullptr || surf->polys == nullptr) return;
  if (R_LevelLoading() && R_DecalAlreadyThere(req, surf)) return;

  const float *sAxis = surf->texinfo->vecs[0], *tAxis = surf->texinfo->vecs[1];
  const float s = DotProduct(req->m_Position, sAxis) + sAxis[3] - surf->texturemins[0];
  const float t = DotProduct(req->m_Position, tAxis) + tAxis[3] - surf->texturemins[1];
  R_DecalComputeBasis(surf, req->m_Flags, req->m_Basis);
  const float w = static_cast<float>(req->m_decalWidth), h = static_cast<float>(req->m_decalHeight);
  const float ws = fabsf(w * DotProduct(req->m_Basis[0], sAxis)) + fabsf(h * DotProduct(req->m_Basis[1], sAxis));
  const float wt = fabsf(w * DotProduct(req->m_Basis[0], tAxis)) + fabsf(h * DotProduct(req->m_Basis[1], tAxis));
  const float s0 = s - ws * 0.5f, t0 = t - wt * 0.5f;
  if (s0 <= -ws || t0 <= -wt || s0 > ws + surf->extents[0] || t0 > wt + surf->extents[1]) return;
  R_DecalCreate(req, surf);
}

void R_DecalNode(model_t *model, mnode_t *node, decalinfo_t *req) {
  while (node != nullptr && node->contents >= 0) {
    const mplane_t *plane = node->plane;
    if (plane == nullptr) return;
    const float d = DotProduct(req->m_Position, plane->normal) - plane->dist;
    if (d > req->m_Size) {
      node = R_NodeChild(model, node, 0);
    } else if (d < -req->m_Size) {
      node = R_NodeChild(model, node, 1);
    } else {
      if (d > -kFaceDistance && d < kFaceDistance) {
        const msurface_t *first = R_NodeSurfaces(model, node);
        const unsigned int count = R_NodeNumSurfaces(model, node);
        const ptrdiff_t start = first - model->surfaces;
        for (ptrdiff_t i = start; i < start + static_cast<ptrdiff_t>(count) && i < model->numsurfaces; ++i)
          R_DecalSurface(model->surfaces + i, req);
      }
      R_DecalNode(model, R_NodeChild(model, node, 0), req);
      node = R_NodeChild(model, node, 1);
    }
  }
}

// The model a shot names, or null (silently) when the numbers name none.
model_t *R_DecalModel(int entityIndex, int modelIndex) {
  if (gp_cl == nullptr) return nullptr;
  if (entityIndex > 0) {
    if (tr.entities == nullptr || static_cast<unsigned int>(entityIndex) >= tr.max_entities) return nullptr;
    if (modelIndex <= 0) modelIndex = tr.entities[entityIndex].curstate.modelindex;
  } else if (modelIndex < 1) {
    if (gp_cl->nummodels < 2) return nullptr;
    modelIndex = 1;
  }
  if (modelIndex < 0 || modelIndex >= gp_cl->nummodels) return nullptr;
  return R_ClientModel(modelIndex);
}

}  // namespace

void R_DecalShoot(int textureIndex, int entityIndex, int modelIndex, vec3_t pos, int flags, float scale) {
  // A number outside the table, or one naming no live texture with a size, is refused
  // alike: the placement divides by the texture's source size.
  const gl_texture_t *glt = R_DecalImage(textureIndex);
  if (glt == nullptr) {
    gEngfuncs.Con_Printf("^1Error: ^7Decal has invalid texture!\n");
    return;
  }
  if (pos == nullptr) return;
  model_t *model = R_DecalModel(entityIndex, modelIndex);
  if (model == nullptr) return;
  if (model->type != mod_brush) {
    gEngfuncs.Con_Reportf("^1Error: ^7Decals must hit mod_brush!\n");
    return;
  }
  if (model->nodes == nullptr || model->hulls[0].firstclipnode < 0 || model->hulls[0].firstclipnode >= model->numnodes)
    return;

  decalinfo_t req{};
  VectorCopy(pos, req.m_Position);
  if (entityIndex > 0 && (flags & FDECAL_LOCAL_SPACE) == 0) {
    const cl_entity_t *ent = &tr.entities[entityIndex];
    if (!VectorIsNull(ent->angles)) {
      matrix4x4 m;
      Matrix4x4_CreateFromEntity(m, ent->angles, ent->origin, 1.0f);
      Matrix4x4_VectorITransform(m, pos, req.m_Position);
    } else {
      VectorSubtract(pos, ent->origin, req.m_Position);
    }
    flags |= FDECAL_LOCAL_SPACE;
  }
  if ((model->flags & kModelFlagDecalCarrier) == 0) flags |= FDECAL_PLAIN_MODEL;

  // NaN and values out of range land on the nearest bound.
  if (!(scale >= 0.01f)) scale = 0.01f;
  if (scale > 16.0f) scale = 16.0f;
  req.m_pModel = model;
  req.m_iTexture = textureIndex;
  req.m_Size = glt->srcWidth / 2 > glt->srcHeight / 2 ? glt->srcWidth / 2 : glt->srcHeight / 2;
  req.m_Flags = flags;
  req.m_Entity = entityIndex;
  req.m_scale = scale;
  req.m_decalWidth = static_cast<int>(glt->srcWidth / scale);
  req.m_decalHeight = static_cast<int>(glt->srcHeight / scale);
  R_DecalNode(model, model->nodes + model->hulls[0].firstclipnode, &req);
}
