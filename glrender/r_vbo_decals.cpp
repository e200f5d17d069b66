// A new decal on a buffered surface keeps its vertices in its slot of the decal buffer,
// when it has at most a slot's worth; a larger one is built again each time it is drawn.
#include <string.h>

#include "glrender/r_vbo.h"

void R_AddDecalVBO(decal_t *decal, msurface_t *surf) {
  if (vbos.decaldata == nullptr || decal == nullptr || surf == nullptr) return;
  const int slot = R_DecalPoolIndex(decal);
  if (slot < 0 || slot >= MAX_RENDER_DECALS) return;
  vbodecal_t &record = vbos.decaldata->decals[slot];
  int count = 0;
  const float *v = R_DecalSetupVerts(decal, surf, R_DecalTexture(decal), &count);
  if (v == nullptr || count <= 0 || count > DECAL_VBO_VERTS) {
    record.numVerts = -1;
    return;
  }
  vbovertex_t *dest = &vbos.decaldata->decalarray[slot * DECAL_VBO_VERTS];
  memcpy(dest, v, sizeof(vbovertex_t) * static_cast<size_t>(count));
  pglBindBufferARB(GL_ARRAY_BUFFER, vbos.decaldata->decalvbo);
  pglBufferSubDataARB(GL_ARRAY_BUFFER, static_cast<GLintptrARB>(sizeof(vbovertex_t)) * DECAL_VBO_VERTS * slot,
                      static_cast<GLsizeiptrARB>(sizeof(vbovertex_t)) * count, dest);
  pglBindBufferARB(GL_ARRAY_BUFFER, 0);
  record.numVerts = count;
}
