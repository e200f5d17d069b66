// The fullbright and detail layers of brush textures: surfaces are filed per layer
// texture while the world and brush models draw, then one additive pass draws every
// fullbright chain and one modulating pass every detail chain, binding each layer once.
#include <string.h>

#include "glrender/gl_state.h"
#include "glrender/gl_texture.h"
#include "glrender/r_world.h"

// The first and last layer texture numbers filed this frame. A last of -1 marks a pass with no
// chains, and the draw passes reset only last.
separate_pass_t draw_fullbrights = {0, -1}, draw_details = {0, -1};

namespace {

// Indexed by layer texture number. Each entry heads a singly linked list through mextrasurf_t's
// lumachain, or its detailchain for the detail array. New surfaces go in at the head, so they are
// drawn in reverse filing order.
mextrasurf_t *fullbright_surfaces[MAX_TEXTURES];
mextrasurf_t *detail_surfaces[MAX_TEXTURES];

// Only ever widens the range; nothing here narrows first again.
void Widen(separate_pass_t *range, int texnum) {
  if (texnum < range->first) range->first = texnum;
  if (texnum > range->last) range->last = texnum;
}

bool FogOn(void) { return glState.isFogEnabled != 0; }

int CurrentRenderMode(void) {
  return RI.currententity != nullptr ? RI.currententity->curstate.rendermode : kRenderNormal;
}

// The state of the detail depth test between consecutive surfaces.
struct DetailDepth {
  // These start as the state R_RenderDetails sets up for passes other than 3: depth func LEQUAL
  // with polygon offset fill on. Set issues GL calls only when a value changes.
  bool equal = false;
  bool offset_fill = true;
  void Set(bool want_equal, bool want_offset) {
    if (want_equal != equal) pglDepthFunc(want_equal ? GL_EQUAL : GL_LEQUAL);
    if (want_offset != offset_fill) {
      if (want_offset)
        pglEnable(GL_POLYGON_OFFSET_FILL);
      else
        pglDisable(GL_POLYGON_OFFSET_FILL);
    }
    equal = want_equal;
    offset_fill = want_offset;
  }
};

}  // namespace

// Clears the chain heads only; the ranges are left as they are.
void R_ClearFullbrightAndDetailChains(void) {
  memset(fullbright_surfaces, 0, sizeof(fullbright_surfaces));
  memset(detail_surfaces, 0, sizeof(detail_surfaces));
}

void R_AddToFullbrightChain(msurface_t *fa, const texture_t *t) {
  const int texnum = t->fb_texturenum;
  // Surfaces without a fullbright layer or without extra surface info are never filed.
  if (texnum == 0 || fa->info == nullptr) return;
  fa->info->lumachain = fullbright_surfaces[texnum];
  fullbright_surfaces[texnum] = fa->info;
  Widen(&draw_fullbrights, texnum);
}

void R_RenderDetailsForSurface(msurface_t *fa, const texture_t *t) {
  if (r_detailtextures.value == 0.0f || fa->info == nullptr) return;
  int texnum = t->dt_texturenum;
  if (FogOn()) {
    // Under fog, trans-texture entities get no detail pass at all.
    if (CurrentRenderMode() == kRenderTransTexture) return;
    // Fogged surfaces get a neutral extra pass so the fog builds up as on the others.
    if (texnum == 0) texnum = tr.grayTexture;
  }
  // Bounds the index of detail_surfaces; after the gray substitution this also rejects a texture
  // number of zero or below.
  if (texnum <= 0 || texnum >= MAX_TEXTURES) return;
  fa->info->detailchain = detail_surfaces[texnum];
  detail_surfaces[texnum] = fa->info;
  Widen(&draw_details, texnum);
}

qboolean R_HasFullbrightChains(void) { return draw_fullbrights.last >= 0; }

void R_RenderFullbrights(qboolean vbo) {
  const bool fog = FogOn();
  // Additive light must not be fogged. Fog comes back afterwards only if gl_fog is still non-zero.
  if (fog) pglDisable(GL_FOG);
  pglEnable(GL_BLEND);
  pglDepthMask(GL_FALSE);
  pglDisable(GL_ALPHA_TEST);
  // With GL_ONE, GL_ONE the fullbright texel is added to what is already in the framebuffer.
  pglBlendFunc(GL_ONE, GL_ONE);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // The depth offset applies only when drawing from vertex buffers and gl_polyoffset is non-zero.
  const bool offset = vbo && gl_polyoffset.value != 0.0f;
  if (offset) GL_PushPolygonOffset(-1.0f, -gl_polyoffset.value);

  for (int i = draw_fullbrights.first; i <= draw_fullbrights.last; ++i) {
    mextrasurf_t *es = fullbright_surfaces[i];
    if (es == nullptr) continue;
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(i));
    for (mextrasurf_t *p = es; p != nullptr; p = p->lumachain) DrawGLPoly(p->surf->polys, 0.0f, 0.0f);
    fullbright_surfaces[i] = nullptr;
    es->lumachain = nullptr;
  }

  if (offset) GL_PopPolygonOffset();
  pglDisable(GL_BLEND);
  pglDepthMask(GL_TRUE);
  pglDisable(GL_ALPHA_TEST);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // Marks the pass empty for the next frame; first is kept.
  draw_fullbrights.last = -1;
  if (fog && gl_fog.value != 0.0f) pglEnable(GL_FOG);
}

// passes 3 draws with depth func GL_EQUAL and no offset. passes 2 picks the depth state per
// surface. Any other value uses LEQUAL with polygon offset fill.
void R_RenderDetails(int passes) {
  if (draw_details.last < 0) return;
  const bool fog = FogOn();
  if (fog) {
    if (CurrentRenderMode() == kRenderTransTexture)
      pglFogfv(GL_FOG_COLOR, RI.fogColor);
    else
      GL_SetupFogColorForSurfacesEx(passes, false, passes == 2 ? 0.5f : 1.0f);
  }
  pglEnable(GL_BLEND);
  // DST_COLOR with SRC_COLOR gives 2*src*dst. A 0.5 grey texel therefore leaves the surface
  // unchanged, while 0.75 makes it 1.5 times brighter. This is why the gray texture works as a
  // neutral pass.
  pglBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);

  DetailDepth depth;
  if (passes == 3) {
    pglDepthFunc(GL_EQUAL);
    depth.equal = true;
    depth.offset_fill = false;
  } else {
    pglDepthFunc(GL_LEQUAL);
    pglEnable(GL_POLYGON_OFFSET_FILL);
  }

  for (int i = draw_details.first; i <= draw_details.last; ++i) {
    mextrasurf_t *es = detail_surfaces[i];
    if (es == nullptr) continue;
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(i));
    for (mextrasurf_t *p = es; p != nullptr; p = p->detailchain) {
      msurface_t *surf = p->surf;
      if (passes == 2) {
        const bool alpha_tested = (surf->flags & SURF_TRANSPARENT) != 0;
        // Alpha-tested surfaces use GL_EQUAL so that only pixels the base pass wrote are touched.
        // Offset fill stays on for other surfaces, and also whenever a polygon offset is pushed.
        depth.Set(alpha_tested, !alpha_tested || glState.num_polyoffsets > 0);
      }
      const gl_texture_t *base = R_GetTexture(static_cast<unsigned int>(surf->texinfo->texture->gl_texturenum));
      // The detail coordinates are scaled by the base texture's xscale and yscale, not the detail
      // texture's.
      DrawGLPoly(surf->polys, base->xscale, base->yscale);
    }
    detail_surfaces[i] = nullptr;
    es->detailchain = nullptr;
  }

  pglDisable(GL_BLEND);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // Restores GL_LEQUAL with offset fill off, whatever path the loop took.
  pglDepthFunc(GL_LEQUAL);
  pglDisable(GL_POLYGON_OFFSET_FILL);
  draw_details.last = -1;
  // Puts back the scene fog colour that the detail setup may have changed.
  if (fog) pglFogfv(GL_FOG_COLOR, RI.fogColor);
}
