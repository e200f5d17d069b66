// Drawing decals after the surfaces that carry them, pulled towards the viewer with
// polygon offset so that they do not fight with the surface in the depth buffer: one
// decal, one surface's list, or the batch the world and brush drawing collected.
#include "glrender/gl_state.h"
#include "glrender/gl_texture.h"
#include "glrender/r_decals.h"

namespace {

constexpr int kMaxReversedDecals = 1024;

// Returns false when gl_polyoffset is 0, so callers pop only an offset they pushed. The negative
// factor and units pull the decal towards the viewer; for example, gl_polyoffset 0.1 gives offset
// (-1, -0.1).
bool R_DecalPushOffset(void) {
  if (gl_polyoffset.value == 0.0f) return false;
  GL_PushPolygonOffset(-1.0f, -gl_polyoffset.value);
  return true;
}

// Each vertex is VERTEXSIZE floats with the position first; coord picks the texture pair, 3 for
// the decal's own s,t or 5 for the surface texture coordinates the stencil mask writes.
void R_DecalPolygon(const float *verts, int count, int coord) {
  pglBegin(GL_POLYGON);
  for (int i = 0; i < count; ++i) {
    const float *v = verts + i * VERTEXSIZE;
    pglTexCoord2f(v[coord], v[coord + 1]);
    pglVertex3fv(v);
  }
  pglEnd();
}

// The stencil mask of an alpha-tested surface: 0 where its texture shows, so that the
// decals land only there. The surface's texture is bound by the caller.
void R_DecalStencilMask(msurface_t *fa) {
  const mtexinfo_t *info = fa->texinfo;
  // A zero texture size is taken as 1 so that the divisions below stay finite.
  const float width = info->texture->width != 0 ? static_cast<float>(info->texture->width) : 1.0f;
  const float height = info->texture->height != 0 ? static_cast<float>(info->texture->height) : 1.0f;
  for (decal_t *d = fa->pdecals; d != nullptr; d = d->pnext) {
    if (d->texture == 0) continue;
    int count = 0;
    float *verts = R_DecalSetupVerts(d, fa, d->texture, &count);
    if (verts == nullptr) continue;
    for (int i = 0; i < count; ++i) {
      float *v = verts + i * VERTEXSIZE;
      // This overwrites the lightmap coordinates in slots 5 and 6 with the surface's texture
      // coordinates, so the alpha test reads the surface texture. The vertices sit in the shared
      // clip buffer, and the next setup call overwrites them.
      v[5] = (DotProduct(v, info->vecs[0]) + info->vecs[0][3]) / width;
      v[6] = (DotProduct(v, info->vecs[1]) + info->vecs[1][3]) / height;
    }
    pglEnable(GL_STENCIL_TEST);
    pglStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFFu);
    // In the first pass, with colour writes off, REPLACE sets the stencil to 1 over the whole
    // decal area. In the second pass, DECR lowers it only where the alpha test passes.
    pglColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    pglStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    R_DecalPolygon(verts, count, 5);
    pglStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    pglEnable(GL_ALPHA_TEST);
    R_DecalPolygon(verts, count, 5);
    pglDisable(GL_ALPHA_TEST);
    pglColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The decals drawn next pass only where the mask left 0.
    pglStencilFunc(GL_EQUAL, 0, 0xFFFFFFFFu);
    pglStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  }
}

}  // namespace

void DrawSingleDecal(decal_t *pDecal, msurface_t *fa) {
  if (pDecal == nullptr || fa == nullptr) return;
  int count = 0;
  const float *verts = R_DecalSetupVerts(pDecal, fa, pDecal->texture, &count);
  if (verts == nullptr) return;
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(pDecal->texture));
  const gl_texture_t *glt = R_GetTexture(static_cast<unsigned int>(pDecal->texture));
  // Premultiplied decal textures already carry alpha in their colour, so the source is added
  // unscaled.
  if ((glt->flags & TF_PREMULTIPLIED) != 0)
    pglBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else
    pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  R_DecalPolygon(verts, count, 3);
}

void DrawSurfaceDecals(msurface_t *fa, qboolean single, qboolean reverse) {
  const cl_entity_t *e = RI.currententity;
  Assert(e != nullptr);
  if (e == nullptr || fa == nullptr || fa->pdecals == nullptr) return;
  const int mode = e->curstate.rendermode;
  const bool depthless = mode == kRenderNormal || mode == kRenderTransAlpha;
  const bool uncull = mode == kRenderTransTexture || mode == kRenderTransAdd;

  bool pushed = false;
  // When single is set, the caller expects this function to set up and restore its own state.
  // DrawDecalsBatch passes false because it does that around the whole batch.
  if (single) {
    if (depthless) {
      pglDepthMask(GL_FALSE);
      pglEnable(GL_BLEND);
      if (mode == kRenderTransAlpha) pglDisable(GL_ALPHA_TEST);
    }
    if (mode == kRenderTransColor) pglEnable(GL_TEXTURE_2D);
    if (uncull) GL_Cull(0);
    pushed = R_DecalPushOffset();
  }

  const bool stencil = (fa->flags & SURF_TRANSPARENT) != 0 && glState.stencilEnabled;
  if (stencil) R_DecalStencilMask(fa);

  pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // R_DecalCreate appends new decals at the tail, so this draws the newest first. Decals past the
  // first kMaxReversedDecals with a texture are not drawn.
  if (reverse && mode == kRenderTransTexture) {
    decal_t *list[kMaxReversedDecals];
    int count = 0;
    for (decal_t *d = fa->pdecals; d != nullptr && count < kMaxReversedDecals; d = d->pnext) {
      if (d->texture != 0) list[count++] = d;
    }
    while (count > 0) DrawSingleDecal(list[--count], fa);
  } else {
    for (decal_t *d = fa->pdecals; d != nullptr; d = d->pnext) {
      if (d->texture != 0) DrawSingleDecal(d, fa);
    }
  }

  if (stencil) pglDisable(GL_STENCIL_TEST);

  // This undoes the setup above in reverse. Glow and additive modes get their additive blend back,
  // and the texture environment is set to modulate.
  if (single) {
    if (depthless) {
      pglDepthMask(GL_TRUE);
      pglDisable(GL_BLEND);
      if (mode == kRenderTransAlpha) pglEnable(GL_ALPHA_TEST);
    }
    if (pushed) GL_PopPolygonOffset();
    if (uncull) GL_Cull(GL_FRONT);
    if (mode == kRenderTransColor) pglDisable(GL_TEXTURE_2D);
    if (mode == kRenderGlow || mode == kRenderTransAdd) pglBlendFunc(GL_SRC_ALPHA, GL_ONE);
    pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
}

void DrawDecalsBatch(void) {
  const cl_entity_t *e = RI.currententity;
  Assert(e != nullptr);
  if (e == nullptr) return;
  const int mode = e->curstate.rendermode;
  const bool uncull = mode == kRenderTransTexture || mode == kRenderTransAdd;

  // In TransTexture mode the blend and depth-write state already in effect are left as they are.
  if (mode != kRenderTransTexture) {
    pglEnable(GL_BLEND);
    pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    pglDepthMask(GL_FALSE);
  }
  if (uncull) GL_Cull(0);
  const bool pushed = R_DecalPushOffset();

  // The count is also bounded by MAX_DECAL_SURFS, so a larger num_draw_decals cannot read past
  // draw_decals.
  for (int i = 0; i < tr.num_draw_decals && i < MAX_DECAL_SURFS; ++i)
    DrawSurfaceDecals(tr.draw_decals[i], false, false);

  if (mode != kRenderTransTexture) {
    pglDepthMask(GL_TRUE);
    pglDisable(GL_BLEND);
    pglDisable(GL_ALPHA_TEST);
  }
  if (pushed) GL_PopPolygonOffset();
  if (uncull) GL_Cull(GL_FRONT);
  // The count is cleared so that the next collection starts from an empty batch.
  tr.num_draw_decals = 0;
}
