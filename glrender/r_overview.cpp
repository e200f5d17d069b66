// The developer's top-down overview walk, the wireframe overlay of the lightmapped
// surfaces, and the view's visibility and overview bounds handed to and from the engine.
#include <math.h>

#include "glrender/gl_stats.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

vec2_t world_orthocenter;
vec2_t world_orthohalf;

namespace {

// Files a surface on its base texture's chain; sky is never filed in the overview.
void FileSurface(msurface_t *surf) {
  if ((surf->flags & SURF_DRAWSKY) != 0) return;
  texture_t *texture = surf->texinfo->texture;
  surf->texturechain = texture->texturechain;
  texture->texturechain = surf;
}

bool HasTexture(const msurface_t *surf) { return surf->texinfo != nullptr && surf->texinfo->texture != nullptr; }

// The node's box lies beside the shown rectangle on x or y.
bool OutsideOrthoBounds(const mnode_t *node) {
  for (int axis = 0; axis < 2; ++axis) {
    const float centre = (node->minmaxs[axis] + node->minmaxs[axis + 3]) * 0.5f;
    const float half = (node->minmaxs[axis + 3] - node->minmaxs[axis]) * 0.5f;
    if (fabsf(centre - world_orthocenter[axis]) > half + world_orthohalf[axis]) return true;
  }
  return false;
}

void OutlineChain(msurface_t *surf) {
  for (; surf != nullptr; surf = surf->info->lightmapchain) {
    for (const glpoly2_t *p = surf->polys; p != nullptr; p = p->chain) {
      // Line loops: the emulation has no polygon mode, and filled outlines would
      // paint the view white.
      pglBegin(GL_LINE_LOOP);
      for (int i = 0; i < p->numverts; ++i) pglVertex3fv(p->verts[i]);
      pglEnd();
    }
  }
}

}  // namespace

void R_DrawWorldTopView(mnode_t *node, unsigned int clipflags) {
  model_t *world = tr.worldmodel;
  while (node != nullptr) {
    if (node->contents == CONTENTS_SOLID || node->visframe != tr.visframecount) return;
    if (R_NodeOutsideFrustum(node, &clipflags)) return;
    if (OutsideOrthoBounds(node)) return;

    if (node->contents < 0) {
      mleaf_t *leaf = reinterpret_cast<mleaf_t *>(node);
      for (int i = 0; i < leaf->nummarksurfaces; ++i) {
        msurface_t *surf = leaf->firstmarksurface[i];
        if (surf->visframe == tr.framecount) continue;
        surf->visframe = tr.framecount;
        if (!HasTexture(surf) || R_CullSurface(surf, &RI.frustum, clipflags) != SURFCULL_VISIBLE) continue;
        FileSurface(surf);
      }
      if (leaf->efrags != nullptr) gEngfuncs.R_StoreEfrags(&leaf->efrags, tr.realframecount);
      ++r_stats.c_world_leafs;
      return;
    }

    msurface_t *surf = R_NodeSurfaces(world, node);
    const unsigned int count = R_NodeNumSurfaces(world, node);
    for (unsigned int i = 0; i < count; ++i, ++surf) {
      if (surf->visframe == tr.framecount) continue;
      surf->visframe = tr.framecount;
      if (!HasTexture(surf)) continue;
      if (!Q_TruncateToInt(r_nocull.value) && R_CullSurface(surf, &RI.frustum, clipflags) != SURFCULL_VISIBLE) continue;
      FileSurface(surf);
    }

    // No front-to-back order: the overview does not depend on where the view is.
    R_DrawWorldTopView(R_NodeChild(world, node, 0), clipflags);
    node = R_NodeChild(world, node, 1);
  }
}

void R_DrawTriangleOutlines(void) {
  pglDisable(GL_TEXTURE_2D);
  pglDisable(GL_DEPTH_TEST);
  pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  for (int i = 0; i < MAX_LIGHTMAPS; ++i) OutlineChain(gl_lms.lightmap_surfaces[i]);
  OutlineChain(gl_lms.dynamic_surfaces);
  pglEnable(GL_DEPTH_TEST);
  pglEnable(GL_TEXTURE_2D);
}

void Mod_SetOrthoBounds(const float *mins, const float *maxs) {
  if (mins == nullptr || maxs == nullptr) return;
  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->GL_OrthoBounds != nullptr)
    gEngfuncs.drawFuncs->GL_OrthoBounds(mins, maxs);
  for (int axis = 0; axis < 2; ++axis) {
    world_orthocenter[axis] = (maxs[axis] + mins[axis]) * 0.5f;
    world_orthohalf[axis] = maxs[axis] - world_orthocenter[axis];
  }
}

byte *Mod_GetCurrentVis(void) {
  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->Mod_GetCurrentVis != nullptr && tr.fCustomRendering)
    return gEngfuncs.drawFuncs->Mod_GetCurrentVis();
  return RI.visbytes;
}
