// Drawing the world's vertex buffers: one indexed draw per page and texture group of
// each array, diffuse texture on unit 0 and lightmap page on unit 1, then the decals of
// each page's buffered surfaces.
#include <algorithm>

#include "glrender/gl_render_modes.h"
#include "glrender/gl_state.h"
#include "glrender/gl_texture.h"
#include "glrender/r_vbo.h"
#include "public/float_to_int.h"

namespace {

// 28-byte stride: positions at byte 0, diffuse coordinates at 12, lightmap coordinates at 20.
constexpr GLsizei kStride = sizeof(vbovertex_t);
const GLvoid *const kPosOffset = reinterpret_cast<const GLvoid *>(0);
const GLvoid *const kTexOffset = reinterpret_cast<const GLvoid *>(12);
const GLvoid *const kLmOffset = reinterpret_cast<const GLvoid *>(20);

// The emulation carries two texture-coordinate sets; a third would land on the
// lightmap's, so the detail texture never gets a unit of its own in the single pass.
int R_VBODetailUnit() { return -1; }

// The alpha the brush drawing set for the current entity's render mode.
float R_VBOColorAlpha() {
  const cl_entity_t *e = RI.currententity;
  // With no entity, drawing is opaque.
  if (e == nullptr) return 1.0f;
  const ModeDrawer drawer =
      (R_HostFeatures() & ENGINE_QUAKE_COMPATIBLE) != 0 ? ModeDrawer::kBrushQuake : ModeDrawer::kBrush;
  return GL_RenderModeColourAlpha(drawer, e->curstate.rendermode);
}

// Zero is NONE for every state and false for decal_mode, so the next setup repoints everything.
void R_ResetArrayState() { vboarray = arraystate_t{}; }

// Texture coordinates of the active unit off, so that the emulation leaves that unit out.
void R_UnitCoordsOff(int unit) {
  GL_SelectTexture(unit);
  GL_SetTexCoordArrayMode(0);
}

// The wireframe overlay of a group: white lines over everything.
void R_DrawVBOWireframe(vbotexture_t *g, vboarray_t *vbo) {
  // Detail and both texture units are turned off so that the lines take only the white colour.
  if (mtst.details_enabled) R_DisableDetail();
  R_UnitCoordsOff(mtst.tmu_lm);
  pglDisable(GL_TEXTURE_2D);
  R_UnitCoordsOff(mtst.tmu_gl);
  pglDisable(GL_TEXTURE_2D);
  pglDisable(GL_DEPTH_TEST);
  pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  // The triangle list is read as line pairs. For triangles (0,1,2) and (0,2,3), the lines are 0–1,
  // 2–0 and 2–3.
  R_DrawVBOElements(GL_LINES, g->firstindex, g->firstindex + g->len - 1, static_cast<int>(g->curindex), g->indexarray);
  pglEnable(GL_DEPTH_TEST);
  GL_SelectTexture(mtst.tmu_lm);
  pglEnable(GL_TEXTURE_2D);
  GL_SelectTexture(mtst.tmu_gl);
  pglEnable(GL_TEXTURE_2D);
  // NONE states make the next setup restore unit pointers and the lightmap environment.
  vboarray.tstate = VBO_TEXTURE_NONE;
  vboarray.lstate = VBO_LIGHTMAP_NONE;
  R_SetupVBOArrayStatic(vbo, true);
  R_SetVBOLightColor(true);
}

// A separate detail pass is used only when no unit carries detail.
bool R_DetailPassWanted(const texture_t *t) {
  return r_detailtextures.value != 0.0f && r_vbo_detail.value == 1.0f && mtst.tmu_dt < 0 && t != nullptr &&
         t->dt_texturenum != 0;
}

// One texture group of a page: its triangles and the wireframe overlay, then, when
// lightmaps are drawn, its dynamically lit surfaces and the detail pass.
void R_DrawVBOGroup(vboarray_t *vbo, vbotexture_t *g, int j, qboolean drawlightmap) {
  texture_t *t = tr.worldmodel->textures[j];
  // Picks the current animation frame and binds it. With skiptexture, t stays the base texture.
  if (!mtst.skiptexture) t = R_SetupVBOTexture(nullptr, j);
  if (g->curindex != 0) {
    // The range from firstindex to firstindex + len - 1 bounds the vertices the group's indices
    // name.
    R_DrawVBOElements(GL_TRIANGLES, g->firstindex, g->firstindex + g->len - 1, static_cast<int>(g->curindex),
                      g->indexarray);
    if (gl_wireframe.value != 0.0f && drawlightmap) R_DrawVBOWireframe(g, vbo);
  }
  // Without lightmaps, the dynamic-light chain is dropped rather than drawn.
  if (!drawlightmap) {
    g->curindex = 0;
    g->dlightchain = nullptr;
    return;
  }
  // Returns at once on an empty chain. The detail pass then covers the static triangles.
  R_DrawVBODlights(vbo, g, t);
  if (g->curindex != 0 && R_DetailPassWanted(t))
    R_AdditionalPasses(vbo, static_cast<int>(g->curindex), g->indexarray, t, false, 0, g->firstindex,
                       g->firstindex + g->len - 1);
  // Groups are filled again each frame.
  g->curindex = 0;
}

// The buffer's vertices of one decal slot, or the decal code's for a decal outside it.
void R_DrawVBODecal(decal_t *decal, msurface_t *surf, qboolean drawlightmap) {
  const int slot = R_DecalPoolIndex(decal);
  // -1 for slots outside the buffer sends the decal down the rebuild path.
  const int numVerts = slot >= 0 && slot < MAX_RENDER_DECALS ? vbos.decaldata->decals[slot].numVerts : -1;
  if (numVerts > 0) {
    // Slot s begins at vertex s * 8 of the decal buffer bound by R_SetupVBOArrayDecal.
    pglDrawArrays(GL_TRIANGLE_FAN, slot * DECAL_VBO_VERTS, numVerts);
    return;
  }
  int count = 0;
  float *v = R_DecalSetupVerts(decal, surf, R_DecalTexture(decal), &count);
  if (v == nullptr || count < 3) return;
  pglBindBufferARB(GL_ARRAY_BUFFER, 0);
  GL_SelectTexture(mtst.tmu_gl);
  // Float offsets 3 and 5 match bytes 12 and 20 of the 28-byte stride.
  pglTexCoordPointer(2, GL_FLOAT, kStride, v + 3);
  if (drawlightmap) {
    GL_SelectTexture(mtst.tmu_lm);
    pglTexCoordPointer(2, GL_FLOAT, kStride, v + 5);
  }
  pglVertexPointer(3, GL_FLOAT, kStride, v);
  pglDrawArrays(GL_TRIANGLE_FAN, 0, count);
  // Points back at the decal buffer for the next decal.
  R_SetupVBOArrayDecal(drawlightmap);
}

// After page k's texture groups: the decals on its buffered surfaces.
void R_DrawVBODecals(int k, qboolean drawlightmap) {
  msurface_t *chain = vbos.decaldata->lm[k];
  // Taken and cleared, so each page's decal list lasts one frame.
  vbos.decaldata->lm[k] = nullptr;
  // Drawn without lightmaps too (r_fullbright, a world without light): the polygon path
  // keeps its decals then, and so do the buffers.
  if (chain == nullptr) return;
  const bool offset = gl_polyoffset.value != 0.0f;
  if (offset) GL_PushPolygonOffset(-1.0f, -gl_polyoffset.value);
  pglDepthMask(GL_FALSE);
  pglEnable(GL_BLEND);
  const bool transAlpha = RI.currententity != nullptr && RI.currententity->curstate.rendermode == kRenderTransAlpha;
  if (transAlpha) pglDisable(GL_ALPHA_TEST);
  // Each decal then binds its own texture and blending.
  R_SetupVBOArrayDecal(drawlightmap);
  for (msurface_t *surf = chain; surf != nullptr; surf = surf->info->lightmapchain) {
    for (decal_t *d = surf->pdecals; d != nullptr; d = R_DecalNext(d)) {
      if (R_DecalTexture(d) == 0) continue;
      R_SetupDecalTexture(R_DecalTexture(d));
      R_DrawVBODecal(d, surf, drawlightmap);
    }
  }
  pglDepthMask(GL_TRUE);
  pglDisable(GL_BLEND);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // Decal pointers replaced the world's, so the next static setup must repoint everything.
  R_ResetArrayState();
  if (transAlpha) pglEnable(GL_ALPHA_TEST);
  if (offset) GL_PopPolygonOffset();
}

}  // namespace

void R_DrawVBOElements(GLenum mode, unsigned int minindex, unsigned int maxindex, int count, const void *indices) {
  // Indices are always 16-bit.
  GL_DrawRangeElements(mode, minindex, maxindex, count, GL_UNSIGNED_SHORT, indices);
}

void R_SetVBOLightColor(qboolean drawlightmap) {
  float scale = 1.0f;
  // Gives 2, or 2 * 2/3 ≈ 1.333 in mode 1; 1 without lightmaps, overbright or textures.
  if (drawlightmap && gl_overbright.value != 0.0f && !mtst.skiptexture)
    scale = r_vbo_overbrightmode.value == 1.0f ? 2.0f * 0.6666667f : 2.0f;
  pglColor4f(scale, scale, scale, R_VBOColorAlpha());
}

void R_SetupVBOArrayStatic(vboarray_t *vbo, qboolean drawlightmap) {
  // Always bound. Pointers are set again only where the state differs.
  pglBindBufferARB(GL_ARRAY_BUFFER, vbo->glindex);
  if (vboarray.astate != VBO_ARRAY_STATIC) {
    pglEnableClientState(GL_VERTEX_ARRAY);
    pglVertexPointer(3, GL_FLOAT, kStride, kPosOffset);
  }
  if (vboarray.tstate != VBO_TEXTURE_MAIN) {
    mtst.tmu_gl = 0;
    GL_SelectTexture(mtst.tmu_gl);
    pglEnable(GL_TEXTURE_2D);
    GL_SetTexCoordArrayMode(GL_TEXTURE_COORD_ARRAY);
    pglTexCoordPointer(2, GL_FLOAT, kStride, kTexOffset);
    pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    vboarray.tstate = VBO_TEXTURE_MAIN;
  }
  // decal_mode forces the lightmap pointer back, since decal drawing replaced it.
  if (drawlightmap && (vboarray.lstate != VBO_LIGHTMAP_STATIC || vboarray.decal_mode)) {
    mtst.tmu_lm = 1;
    // mtst.lm is -1 at frame start, so only the unit is selected then.
    if (mtst.lm >= 0 && mtst.lm < MAX_LIGHTMAPS)
      GL_Bind(mtst.tmu_lm, static_cast<unsigned int>(tr.lightmapTextures[mtst.lm]));
    else
      GL_SelectTexture(mtst.tmu_lm);
    pglEnable(GL_TEXTURE_2D);
    GL_SetTexCoordArrayMode(GL_TEXTURE_COORD_ARRAY);
    if (!mtst.skiptexture) {
      // The combiner doubles the lightmap under overbright on a real context; the
      // emulation ignores texture environments and multiplies by the colour that
      // R_SetVBOLightColor sets instead.
      pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, gl_overbright.value != 0.0f ? GL_COMBINE : GL_MODULATE);
    }
    pglTexCoordPointer(2, GL_FLOAT, kStride, kLmOffset);
    vboarray.lstate = VBO_LIGHTMAP_STATIC;
    GL_SelectTexture(mtst.tmu_gl);
  }
  vboarray.astate = VBO_ARRAY_STATIC;
  if (vboarray.decal_mode) {
    vboarray.decal_mode = false;
    if (mtst.details_enabled) R_EnableDetail();
  }
}

texture_t *R_SetupVBOTexture(texture_t *tex, int j) {
  if (tex == nullptr) {
    tex = tr.worldmodel->textures[j];
    const cl_entity_t *e = RI.currententity;
    if (e != nullptr && e->curstate.frame != 0.0f && tex->alternate_anims != nullptr) tex = tex->alternate_anims;
    // Names starting with '-' are not animated here.
    if (tex->anim_total != 0 && tex->name[0] != '-') {
      const gl_texture_t *glt = R_GetTexture(static_cast<unsigned int>(tex->gl_texturenum));
      // 10 or 20 frames a second. For example, time 3.27 at 20 gives frame 65, and 65 % 4 = 1 when
      // anim_total is 4.
      const double speed = glt != nullptr && (glt->flags & TF_QUAKEPAL) != 0 ? 10.0 : 20.0;
      const int frame = Q_TruncateToInt(R_ClientTime() * speed) % tex->anim_total;
      texture_t *base = tex;
      // Follows anim_next until frame falls in [anim_min, anim_max). A null link or 20 steps falls
      // back to the base texture.
      for (int steps = 0; tex != nullptr && (frame < tex->anim_min || frame >= tex->anim_max); ++steps) {
        if (steps >= 20) {
          tex = base;
          break;
        }
        tex = tex->anim_next;
      }
      if (tex == nullptr) tex = base;
    }
  }

  // Binds the detail texture when a unit carries detail. Otherwise it turns detail off if it was
  // on.
  if (r_detailtextures.value != 0.0f && tex->dt_texturenum != 0 && mtst.tmu_dt >= 0) {
    GL_Bind(mtst.tmu_dt, tex->dt_texturenum);
    mtst.glt = R_GetTexture(static_cast<unsigned int>(tex->gl_texturenum));
    R_EnableDetail();
  } else if (mtst.details_enabled) {
    R_DisableDetail();
  }
  // r_lightmap draws white in place of the diffuse texture.
  GL_Bind(mtst.tmu_gl, static_cast<unsigned int>(r_lightmap->value != 0.0f ? tr.whiteTexture : tex->gl_texturenum));
  // Remembered so that R_SetupVBOArrayDlight can rebind it.
  vboarray.itexture = j;
  return tex;
}

void R_EnableDetail(void) {
  if (mtst.tmu_dt < 0) return;
  GL_SelectTexture(mtst.tmu_dt);
  GL_SetTexCoordArrayMode(GL_TEXTURE_COORD_ARRAY);
  pglEnable(GL_TEXTURE_2D);
  pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  pglTexCoordPointer(2, GL_FLOAT, kStride, kTexOffset);
  if (mtst.glt != nullptr) {
    // The texture matrix scales the detail coordinates by the texture's xscale and yscale.
    const float m[16] = {mtst.glt->xscale, 0, 0, 0, 0, mtst.glt->yscale, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GL_LoadTexMatrixExt(m);
  }
  mtst.details_enabled = true;
  GL_SelectTexture(mtst.tmu_gl);
}

void R_DisableDetail(void) {
  if (mtst.tmu_dt >= 0) {
    GL_SelectTexture(mtst.tmu_dt);
    GL_SetTexCoordArrayMode(0);
    pglDisable(GL_TEXTURE_2D);
    GL_LoadIdentityTexMatrix();
    GL_SelectTexture(mtst.tmu_gl);
  }
  mtst.details_enabled = false;
}

void R_AdditionalPasses(vboarray_t *vbo, int count, const void *indices, texture_t *tex, qboolean resetvbo,
                        size_t offset, unsigned int minindex, unsigned int maxindex) {
  const gl_texture_t *glt = R_GetTexture(static_cast<unsigned int>(tex->gl_texturenum));
  R_UnitCoordsOff(mtst.tmu_lm);
  pglDisable(GL_TEXTURE_2D);
  GL_Bind(mtst.tmu_gl, tex->dt_texturenum);
  pglEnable(GL_BLEND);
  // DST_COLOR with SRC_COLOR gives 2 * src * dst, so mid-grey detail leaves the surface unchanged.
  pglBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  // The dynamic-light path may have the stream buffer bound, so the world array is bound again.
  if (resetvbo) pglBindBufferARB(GL_ARRAY_BUFFER, vbo->glindex);
  // offset is the dynamic-light batch's min * 28, or 0 for static groups.
  pglVertexPointer(3, GL_FLOAT, kStride, reinterpret_cast<const GLvoid *>(offset));
  pglTexCoordPointer(2, GL_FLOAT, kStride, reinterpret_cast<const GLvoid *>(offset + 12));
  if (glt != nullptr) {
    const float m[16] = {glt->xscale, 0, 0, 0, 0, glt->yscale, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GL_LoadTexMatrixExt(m);
  }
  R_DrawVBOElements(GL_TRIANGLES, minindex, maxindex, count, indices);
  GL_LoadIdentityTexMatrix();
  GL_SelectTexture(mtst.tmu_lm);
  pglEnable(GL_TEXTURE_2D);
  GL_SelectTexture(mtst.tmu_gl);
  pglDisable(GL_BLEND);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // Reset first so that the setup matching the caller's path repoints everything.
  R_ResetArrayState();
  if (resetvbo)
    R_SetupVBOArrayDlight(vbo, tex);
  else
    R_SetupVBOArrayStatic(vbo, true);
  if (!mtst.skiptexture) GL_Bind(mtst.tmu_gl, static_cast<unsigned int>(tex->gl_texturenum));
  R_SetVBOLightColor(true);
}

void R_SetupVBOArrayDecal(qboolean drawlightmap) {
  // Decal vertices come from the shared decal buffer at the same 28-byte layout.
  pglBindBufferARB(GL_ARRAY_BUFFER, vbos.decaldata->decalvbo);
  if (drawlightmap) {
    GL_SelectTexture(mtst.tmu_lm);
    GL_SetTexCoordArrayMode(GL_TEXTURE_COORD_ARRAY);
    pglTexCoordPointer(2, GL_FLOAT, kStride, kLmOffset);
  }
  GL_SelectTexture(mtst.tmu_gl);
  GL_SetTexCoordArrayMode(GL_TEXTURE_COORD_ARRAY);
  pglTexCoordPointer(2, GL_FLOAT, kStride, kTexOffset);
  pglEnableClientState(GL_VERTEX_ARRAY);
  pglVertexPointer(3, GL_FLOAT, kStride, kPosOffset);
  // The detail unit must not read decal vertices.
  if (mtst.details_enabled && mtst.tmu_dt >= 0) {
    GL_SelectTexture(mtst.tmu_dt);
    GL_SetTexCoordArrayMode(0);
    GL_SelectTexture(mtst.tmu_gl);
  }
  vboarray.decal_mode = true;
  vboarray.astate = VBO_ARRAY_DECAL;
  vboarray.tstate = VBO_TEXTURE_DECAL;
}

void R_SetupDecalTexture(int texture) {
  GL_Bind(mtst.tmu_gl, static_cast<unsigned int>(texture));
  const gl_texture_t *glt = R_GetTexture(static_cast<unsigned int>(texture));
  if (glt != nullptr && (glt->flags & TF_HAS_ALPHA) != 0) {
    pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, glt->fogParams[3] < 231 ? GL_REPLACE : GL_MODULATE);
    // Premultiplied textures blend with ONE as the source factor.
    pglBlendFunc((glt->flags & TF_PREMULTIPLIED) != 0 ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    // The decal is lit by the lightmap unit already: blending it by the lit surface
    // again would square the light, and the polygon path lays it over by its alpha.
    pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void R_DrawVBO(qboolean drawlightmap) {
  if (vbos.mempool == 0 || !vbos.enabled || tr.worldmodel == nullptr) return;
  if (glState.isFogEnabled) pglFogfv(GL_FOG_COLOR, RI.fogColor);

  vboarray_t *bound = vbos.arraylist;
  // -1 keeps the first static setup from binding a page.
  mtst.lm = -1;
  if (vboarray.astate != VBO_ARRAY_STATIC) R_SetupVBOArrayStatic(bound, drawlightmap);
  mtst.skiptexture = false;
  // -1: detail is drawn as a separate pass.
  mtst.tmu_dt = R_VBODetailUnit();

  // The bounds are clamped to [0, pages) and [0, numtextures). For example, minlightmap 3 and
  // minarraysplit_lm 1 give 1.
  const int minlm = std::max(std::min(vbos.minlightmap, vbos.minarraysplit_lm), 0);
  const int maxlm = std::min(std::max(vbos.maxlightmap, vbos.maxarraysplit_lm), vbos.pages);
  const int mintex = std::max(std::min(vbos.mintexture, vbos.minarraysplit_tex), 0);
  const int maxtex = std::min(std::max(vbos.maxtexture, vbos.maxarraysplit_tex), vbos.numtextures);
  R_SetVBOLightColor(drawlightmap);

  for (int k = minlm; k < maxlm; ++k) {
    if (drawlightmap) {
      mtst.lm = k;
      GL_Bind(mtst.tmu_lm, static_cast<unsigned int>(tr.lightmapTextures[k]));
      GL_SelectTexture(mtst.tmu_gl);
    }
    for (int j = mintex; j < maxtex; ++j) {
      // Groups chain through next when a group continues in another array.
      for (vbotexture_t *g = R_VBOGroup(k, j); g != nullptr; g = g->next) {
        // Groups with nothing queued this frame are skipped.
        if (g->curindex == 0 && g->dlightchain == nullptr) continue;
        if (g->vboarray != bound) {
          // A group continued in a later array: the pointers follow it there.
          bound = g->vboarray;
          R_ResetArrayState();
          R_SetupVBOArrayStatic(bound, drawlightmap);
        }
        R_DrawVBOGroup(bound, g, j, drawlightmap);
      }
    }
    // Decal drawing replaces the pointers and colour, so both are restored for the next page.
    if (vbos.decaldata->lm[k] != nullptr) {
      R_DrawVBODecals(k, drawlightmap);
      R_SetupVBOArrayStatic(bound, drawlightmap);
      R_SetVBOLightColor(drawlightmap);
    }
  }

  if (mtst.details_enabled) R_DisableDetail();
  if (drawlightmap) {
    GL_Bind(mtst.tmu_lm, static_cast<unsigned int>(tr.defaultTexture));
    GL_SetTexCoordArrayMode(0);
    GL_CleanUpTextureUnits(1);
    GL_SelectTexture(mtst.tmu_gl);
    pglEnable(GL_TEXTURE_2D);
  }
  GL_SelectTexture(mtst.tmu_gl);
  GL_SetTexCoordArrayMode(0);
  pglDisableClientState(GL_VERTEX_ARRAY);
  pglBindBufferARB(GL_ARRAY_BUFFER, 0);
  R_ResetArrayState();
  mtst.details_enabled = false;
  mtst.lm = 0;
  pglColor4f(1.0f, 1.0f, 1.0f, R_VBOColorAlpha());
  // min above max leaves an empty range until the bounds are widened again.
  vbos.minlightmap = MAX_LIGHTMAPS;
  vbos.maxlightmap = 0;
  vbos.mintexture = 2147483647;
  vbos.maxtexture = 0;
}
