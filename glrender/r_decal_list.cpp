// The decal list the engine writes into a saved game, so that loading the game shoots
// the same decals again: every saved decal of the pool, one entry for decals of a
// texture and entity lying within 2 units of each other, then the client's studio
// decals, ordered by their place in their surface's list.
#include <stdlib.h>
#include <string.h>

#include "glrender/gl_texture.h"
#include "glrender/r_decals.h"
#include "glrender/r_entries.h"

namespace {

// Decals of one texture and entity closer than this are saved once.
constexpr float kSameDecalDistance = 2.0f;

int DecalDepthCompare(const void *a, const void *b) {
  const int da = static_cast<const decallist_t *>(a)->depth, db = static_cast<const decallist_t *>(b)->depth;
  return da < db ? -1 : (da > db ? 1 : 0);
}

bool R_DecalSavedNearby(const decallist_t *list, int count, const decallist_t *entry) {
  for (int i = 0; i < count; ++i) {
    const decallist_t *other = &list[i];
    if (other->entityIndex != entry->entityIndex || strcmp(other->name, entry->name) != 0) continue;
    vec3_t delta;
    VectorSubtract(other->position, entry->position, delta);
    if (DotProduct(delta, delta) < kSameDecalDistance * kSameDecalDistance) return true;
  }
  return false;
}

void R_FillDecalEntry(const decal_t *pdecal, decallist_t *entry) {
  const msurface_t *surf = pdecal->psurface;
  memset(entry, 0, sizeof(*entry));
  int depth = 0;
  for (const decal_t *d = surf->pdecals; d != nullptr && d != pdecal; d = d->pnext) ++depth;
  entry->depth = static_cast<byte>(depth & 255);
  entry->flags = static_cast<byte>(pdecal->flags & 0xff);
  entry->scale = pdecal->scale;
  entry->entityIndex = pdecal->entityIndex;
  VectorCopy(pdecal->position, entry->position);
  if (surf->plane != nullptr) {
    VectorCopy(surf->plane->normal, entry->impactPlaneNormal);
    if ((surf->flags & SURF_PLANEBACK) != 0) VectorScale(entry->impactPlaneNormal, -1.0f, entry->impactPlaneNormal);
  }
  if (pdecal->texture > 0 && pdecal->texture < MAX_TEXTURES)
    COM_FileBase(R_GetTexture(static_cast<unsigned int>(pdecal->texture))->name, entry->name, sizeof(entry->name));
}

}  // namespace

int R_CreateDecalList(decallist_t *pList) {
  if (tr.worldmodel == nullptr || pList == nullptr) return 0;
  int total = 0;
  for (const decal_t &pdecal : gDecalPool) {
    if (pdecal.psurface == nullptr || (pdecal.flags & FDECAL_DONTSAVE) != 0) continue;
    decallist_t *entry = &pList[total];
    R_FillDecalEntry(&pdecal, entry);
    if (!R_DecalSavedNearby(pList, total, entry)) ++total;
  }
  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->R_CreateStudioDecalList != nullptr) {
    const int studio = gEngfuncs.drawFuncs->R_CreateStudioDecalList(pList, total);
    if (studio > 0) total += studio;
  }
  qsort(pList, static_cast<size_t>(total), sizeof(decallist_t), DecalDepthCompare);
  return total;
}
