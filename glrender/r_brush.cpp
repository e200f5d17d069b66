// Brush entities: sub-models of the world (doors, platforms, water volumes) placed by
// their entity, each surface culled on its own, translucent ones drawn far to near.
#include <stdlib.h>
#include <string.h>

#include "glrender/gl_render_modes.h"
#include "glrender/gl_state.h"
#include "glrender/gl_stats.h"
#include "glrender/r_entries.h"
#include "glrender/r_vbo.h"
#include "glrender/r_world.h"

// qsort comparator that puts farther surfaces first. Depth is each surface's info origin, shifted
// by RI.currententity's origin, projected on RI.vforward and measured from RI.viewplanedist. For
// example, da = 300 and db = 100 returns -1, so a sorts ahead of b. The entity comes from the RI
// global, not from the arguments, so RI.currententity decides which origin is added while qsort
// runs.
int R_SurfaceCompare(const void *a, const void *b) {
  const sortedface_t *fa = static_cast<const sortedface_t *>(a);
  const sortedface_t *fb = static_cast<const sortedface_t *>(b);
  const cl_entity_t *e = RI.currententity;
  vec3_t oa, ob;
  VectorAdd(e->origin, fa->surf->info->origin, oa);
  VectorAdd(e->origin, fb->surf->info->origin, ob);
  const float da = DotProduct(RI.vforward, oa) - RI.viewplanedist;
  const float db = DotProduct(RI.vforward, ob) - RI.viewplanedist;
  if (da > db) return -1;
  if (da < db) return 1;
  return 0;
}

namespace {

// True when the loaded world carries FWORLD_WATERALPHA or gl_litwater_force is nonzero.
// R_DrawBrushModel uses it to drop back-facing turbulent surfaces.
bool R_LitWaterDeclared(void) {
  return (tr.world != nullptr && (tr.world->flags & FWORLD_WATERALPHA) != 0) || gl_litwater_force.value != 0.0f;
}

}  // namespace

void R_DrawBrushModel(cl_entity_t *e) {
  if ((RI.rvp.flags & VIEWPASS_DRAW_WORLD) == 0 || e == nullptr || e->model == nullptr) return;
  model_t *clmodel = e->model;
  // Batching is allowed only when this model shares the world model's surface array. The
  // translucent modes below switch it off again after the render mode is entered.
  bool allowVBO = vbos.enabled && tr.worldmodel != nullptr && clmodel->surfaces == tr.worldmodel->surfaces;

  vec3_t mins, maxs;
  const bool rotated = !VectorIsNull(e->angles);
  // A rotated model is bounded by a cube of half-size radius around its origin, which holds it at
  // any angle. For example, origin x 100 and radius 32 give x from 68 to 132. An unrotated model
  // uses its own mins/maxs shifted by the origin. mins[2] is reused below for the water test.
  if (rotated) {
    for (int i = 0; i < 3; ++i) {
      mins[i] = e->origin[i] - clmodel->radius;
      maxs[i] = e->origin[i] + clmodel->radius;
    }
  } else {
    VectorAdd(e->origin, clmodel->mins, mins);
    VectorAdd(e->origin, clmodel->maxs, maxs);
  }
  if (GL_FrustumCullBox(&RI.frustum, mins, maxs, 0)) return;
  // Clears the lightmap chains so that only this model's surfaces are blended by R_BlendLightmaps
  // at the end.
  R_ClearLightmapChains();

  // Brings the view origin into model space: subtract the matrix translation, then multiply by the
  // transposed rotation (column i), which undoes a pure rotation. R_CullSurface and the surface
  // passes then compare against tr.modelorg in the model's own frame.
  if (rotated) {
    R_RotateForEntity(e);
    vec3_t offset;
    const vec3_t translation = {RI.objectMatrix[0][3], RI.objectMatrix[1][3], RI.objectMatrix[2][3]};
    VectorSubtract(RI.cullorigin, translation, offset);
    for (int i = 0; i < 3; ++i)
      tr.modelorg[i] =
          offset[0] * RI.objectMatrix[0][i] + offset[1] * RI.objectMatrix[1][i] + offset[2] * RI.objectMatrix[2][i];
  } else {
    if (R_IsWorldEntity(e)) {
      R_LoadIdentity();
    } else {
      Matrix4x4_LoadIdentity(RI.objectMatrix);
      RI.objectMatrix[0][3] = e->origin[0];
      RI.objectMatrix[1][3] = e->origin[1];
      RI.objectMatrix[2][3] = e->origin[2];
      Matrix4x4_Concat(RI.modelviewMatrix, RI.worldviewMatrix, RI.objectMatrix);
      pglMatrixMode(GL_MODELVIEW);
      GL_LoadMatrix(RI.modelviewMatrix);
      tr.modelviewIdentity = false;
    }
    VectorSubtract(RI.cullorigin, e->origin, tr.modelorg);
  }

  const int savedMode = e->curstate.rendermode;
  // Quake-compatible hosts draw MODEL_TRANSPARENT models as alpha-tested. The entity's own mode is
  // saved here and put back once drawing is done.
  if ((R_HostFeatures() & ENGINE_QUAKE_COMPATIBLE) != 0 && (clmodel->flags & MODEL_TRANSPARENT) != 0)
    e->curstate.rendermode = kRenderTransAlpha;
  e->visframe = tr.realframecount;

  if (gp_dlights != nullptr) {
    // Each live light with a nonzero radius is moved into model space for marking and then
    // restored, so the world-space origin stays as it was for later entities. Light i marks bit 1
    // << i; for light 3 that is 8. Marking walks down from the model's first clip node of hull 0.
    for (int i = 0; i < MAX_DLIGHTS; ++i) {
      dlight_t *l = &gp_dlights[i];
      if (l->die < R_ClientTime() || l->radius == 0.0f) continue;
      vec3_t saved;
      VectorCopy(l->origin, saved);
      if (!tr.modelviewIdentity) Matrix4x4_VectorITransform(RI.objectMatrix, saved, l->origin);
      R_MarkLights(l, 1 << i, clmodel->nodes + clmodel->hulls[0].firstclipnode, clmodel, tr.dlightframecount);
      VectorCopy(saved, l->origin);
    }
  }

  const int mode = e->curstate.rendermode;
  const ModeDrawer drawer =
      (R_HostFeatures() & ENGINE_QUAKE_COMPATIBLE) != 0 ? ModeDrawer::kBrushQuake : ModeDrawer::kBrush;
  GL_EnterRenderMode(drawer, mode, e);
  // Color, texture and additive translucency are drawn surface by surface, so VBO batching is
  // dropped for them.
  if (mode == kRenderTransColor || mode == kRenderTransTexture || mode == kRenderTransAdd) allowVBO = false;
  // Fog color is set here only on the immediate path; it is set again after the passes whenever
  // fog is on.
  if (glState.isFogEnabled && !allowVBO) {
    if (mode == kRenderTransTexture)
      pglFogfv(GL_FOG_COLOR, RI.fogColor);
    else
      GL_SetupFogColorForSurfacesEx(r_detailtextures.value != 0.0f ? 3 : 2, false, 1.0f);
  }

  // Collect into the engine's sort buffer, as far as it reaches.
  sortedface_t *sorted = gpGlobals != nullptr ? gpGlobals->draw_surfaces : nullptr;
  const int maxSorted = sorted != nullptr ? gpGlobals->max_surfaces : 0;
  int numSorted = 0;
  const bool litWater = R_LitWaterDeclared();
  for (int i = 0; i < clmodel->nummodelsurfaces; ++i) {
    msurface_t *psurf = &clmodel->surfaces[clmodel->firstmodelsurface + i];
    // Turbulent surfaces pass only when the host is Quake-compatible, the plane has type 2, or the
    // entity has EF_WATERSIDES. The plane distance must also lie more than one unit above the box
    // bottom. For example, mins[2] = 0 with dist 0.5 is skipped.
    if ((psurf->flags & SURF_DRAWTURB) != 0) {
      const bool sideOk = (R_HostFeatures() & ENGINE_QUAKE_COMPATIBLE) != 0 ||
                          (psurf->plane != nullptr && psurf->plane->type == 2) ||
                          (e->curstate.effects & EF_WATERSIDES) != 0;
      if (!sideOk || !(mins[2] + 1.0f < psurf->plane->dist)) continue;
    }
    const int cull = R_CullSurface(psurf, &RI.frustum, RI.frustum.clipFlags);
    bool keep = cull == SURFCULL_VISIBLE;
    // Back faces are normally dropped. A solid face is kept only when it carries decals in
    // kRenderTransTexture mode. A turbulent face is kept unless lit water is declared.
    if (cull == SURFCULL_BACKFACE) {
      if ((psurf->flags & SURF_DRAWTURB) == 0)
        keep = psurf->pdecals != nullptr && mode == kRenderTransTexture;
      else
        keep = !litWater;
    }
    if (!keep) continue;
    if (numSorted >= maxSorted) break;  // the rest waits for a frame with room
    sorted[numSorted].surf = psurf;
    sorted[numSorted].cull = cull;
    ++numSorted;
  }

  // Sorting applies only to kRenderTransTexture non-liquid models with at least two surfaces, and
  // gl_nosort can turn it off.
  if ((clmodel->flags & MODEL_LIQUID) == 0 && mode == kRenderTransTexture && gl_nosort.value == 0.0f && numSorted > 1)
    qsort(sorted, static_cast<size_t>(numSorted), sizeof(sortedface_t), R_SurfaceCompare);

  RI.currententity = e;
  RI.currentmodel = clmodel;
  const bool lightmaps = R_LightmapsWanted();

  // Polygon offset is pushed before the surface passes and popped after the detail pass, so
  // decals, lightmaps, fullbrights and details drawn in between share it.
  const bool offset = gl_polyoffset_bmodels.value != 0.0f;
  if (offset) GL_PushPolygonOffset(-0.5f, -gl_polyoffset_bmodels.value);

  for (int i = 0; i < numSorted; ++i) {
    msurface_t *s = sorted[i].surf;
    // A surface the VBO path accepts is left for R_DrawVBO. The rest are counted, and each is
    // drawn now unless it is sky.
    if (allowVBO && R_AddSurfToVBO(s, lightmaps)) continue;
    ++r_stats.c_world_polys;
    if ((s->flags & SURF_DRAWSKY) == 0) R_RenderBrushPoly(s, sorted[i].cull);
  }

  // The flush, texturing restore, decals, fog color, lightmaps, fullbrights and details follow in
  // this order. All of them run after the per-surface loop so they layer on top of what it drew.
  if (allowVBO) R_DrawVBO(lightmaps);
  GL_RenderModeTexturingBack(drawer, mode);
  if (tr.num_draw_decals != 0) DrawDecalsBatch();
  if (glState.isFogEnabled) pglFogfv(GL_FOG_COLOR, RI.fogColor);
  if (lightmaps) R_BlendLightmaps();
  if (R_HasFullbrightChains()) R_RenderFullbrights(allowVBO);
  R_RenderDetails(allowVBO ? 2 : 3);

  if (offset) GL_PopPolygonOffset();
  if (gl_wireframe.value != 0.0f) R_DrawTriangleOutlines();
  GL_LeaveRenderMode(drawer, mode);
  // Puts back the render mode saved before the Quake-compatible override.
  e->curstate.rendermode = savedMode;

  // The hull overlay is drawn with a positive offset, the opposite sign to the one used for the
  // model.
  if (r_showhull->value > 0.0f) {
    GL_PushPolygonOffset(1.0f, 2.0f);
    gEngfuncs.R_DrawModelHull(clmodel);
    GL_PopPolygonOffset();
  }
  // Leaves the modelview at identity for the next thing drawn.
  R_LoadIdentity();
}
