// The decal pool: a fixed array of entries recycled oldest first, each entry in at most
// one surface's list while it is in use, and the ways decals leave it (by texture, by
// model, all of them, map start).
#include <string.h>

#include "glrender/gl_texture.h"
#include "glrender/r_decals.h"
#include "glrender/r_entries.h"
#include "public/float_to_int.h"

decal_t gDecalPool[MAX_RENDER_DECALS];
int gDecalCount = 0;

int R_DecalLimit(void) {
  if (r_decals == nullptr || !(r_decals->value > 0.0f)) return 0;
  return r_decals->value >= MAX_RENDER_DECALS ? MAX_RENDER_DECALS : Q_TruncateToInt(r_decals->value);
}

gl_texture_t *R_DecalImage(int texture) {
  if (texture <= 0 || texture >= MAX_TEXTURES) return nullptr;
  gl_texture_t *glt = R_GetTexture(static_cast<unsigned int>(texture));
  if (glt->texnum == 0 || glt->srcWidth == 0 || glt->srcHeight == 0) return nullptr;
  return glt;
}

decal_t *R_DecalNext(const decal_t *decal) { return decal != nullptr ? decal->pnext : nullptr; }

int R_DecalTexture(const decal_t *decal) { return decal != nullptr ? decal->texture : 0; }

int R_DecalPoolIndex(const decal_t *decal) {
  // Compared as addresses: a decal from elsewhere is not in the pool's array.
  const uintptr_t first = reinterpret_cast<uintptr_t>(gDecalPool), at = reinterpret_cast<uintptr_t>(decal);
  if (at < first || at >= first + sizeof(gDecalPool) || (at - first) % sizeof(decal_t) != 0) return -1;
  return static_cast<int>((at - first) / sizeof(decal_t));
}

void R_DecalUnlink(decal_t *pdecal) {
  if (msurface_t *surf = pdecal->psurface; surf != nullptr) {
    decal_t **link = &surf->pdecals;
    while (*link != nullptr && *link != pdecal) link = &(*link)->pnext;
    if (*link == nullptr)
      gEngfuncs.Host_Error("%s: bad decal list\n", "R_DecalUnlink");
    else
      *link = pdecal->pnext;
  }
  if (pdecal->polys != nullptr) Mem_Free(pdecal->polys);
  pdecal->pnext = nullptr;
  pdecal->psurface = nullptr;
  pdecal->polys = nullptr;
}

void R_DecalRemoveAll(int texture) {
  if (texture >= MAX_TEXTURES) return;
  for (int i = 0; i < gDecalCount && i < MAX_RENDER_DECALS; ++i) {
    decal_t *pdecal = &gDecalPool[i];
    if ((pdecal->flags & FDECAL_PERMANENT) != 0) continue;
    if (texture != 0 && pdecal->texture != texture) continue;
    if (pdecal->psurface != nullptr || pdecal->polys != nullptr) R_DecalUnlink(pdecal);
  }
}

void R_EntityRemoveDecals(model_t *mod) {
  if (mod == nullptr || mod->type != mod_brush || mod->surfaces == nullptr) return;
  for (int i = 0; i < mod->nummodelsurfaces; ++i) {
    msurface_t *surf = &mod->surfaces[mod->firstmodelsurface + i];
    while (surf->pdecals != nullptr) R_DecalUnlink(surf->pdecals);
  }
}

void R_ClearAllDecals(qboolean includePermanent) {
  for (decal_t &pdecal : gDecalPool) {
    if (!includePermanent && (pdecal.flags & FDECAL_PERMANENT) != 0) continue;
    if (pdecal.psurface != nullptr || pdecal.polys != nullptr) R_DecalUnlink(&pdecal);
  }
  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->R_ClearStudioDecals != nullptr)
    gEngfuncs.drawFuncs->R_ClearStudioDecals();
}

void R_ClearDecals(void) {
  // The surfaces of the last map may be gone: only the polygons, which the entries own,
  // are let go before the pool is zeroed.
  for (decal_t &pdecal : gDecalPool) {
    if (pdecal.polys != nullptr) Mem_Free(pdecal.polys);
  }
  memset(gDecalPool, 0, sizeof(gDecalPool));
  gDecalCount = 0;
}

void R_DecalShutdown(void) {
  R_ClearDecals();
  R_DecalFreeBuffers();
}
