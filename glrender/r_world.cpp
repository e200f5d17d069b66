// World drawing: the BSP walk collects the visible surfaces into one chain per texture
// (sky surfaces into the sky chain); the chains are drawn texture by texture, then the
// lightmap pass. Alpha-tested surfaces and translucent water wait for their own passes.
#include <math.h>
#include <string.h>

#include "glrender/gl_state.h"
#include "glrender/gl_texture.h"
#include "glrender/gl_stats.h"
#include "glrender/r_entries.h"
#include "glrender/r_vbo.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

// Draws the world model for a view pass and keeps two texture ranges for later passes. R_DrawWorld
// walks the BSP front to back, where leaves stamp their surfaces with tr.framecount and nodes
// chain stamped, unculled surfaces onto their texture, the sky chain or the VBO. It then draws
// each chain through R_RenderBrushPoly, which queues fullbright, detail, decal and lightmap work
// for the blend steps. Water chains when wateralpha is below 1, and alpha-tested chains on
// Quake-compatible hosts, stay chained; the highest such index goes into a .last field, and
// R_DrawWaterSurfaces and R_DrawAlphaTextureChains draw first to last, then reset last to -1,
// meaning nothing pending.
separate_pass_t draw_wateralpha = {0, -1}, draw_alpha_surfaces = {0, -1};

namespace {

// The wave table, 4 sin(2 pi i / 256), filled once.
struct TurbTable {
  float values[256];
  TurbTable() {
    for (int i = 0; i < 256; ++i) values[i] = static_cast<float>(4.0 * sin(2.0 * M_PI * i / 256.0));
  }
};
const TurbTable g_turb;

// Masking the index with 255 wraps any int, negatives included, onto the 256-entry period:
// Turb(-1) reads entry 255 and Turb(256) entry 0.
inline float Turb(int i) { return g_turb.values[i & 255]; }

// With no current entity the surface counts as normal rendering.
int R_CurrentRenderMode(void) {
  return RI.currententity != nullptr ? RI.currententity->curstate.rendermode : kRenderNormal;
}

// Leaves fog alone when it is off. Entities rendered with kRenderTransTexture use the raw fog
// colour; everything else gets the per-pass colour from GL_SetupFogColorForSurfacesEx, for three
// passes with detail textures and two without.
void R_SurfaceFogColor(void) {
  if (!glState.isFogEnabled) return;
  if (R_CurrentRenderMode() == kRenderTransTexture)
    pglFogfv(GL_FOG_COLOR, RI.fogColor);
  else
    GL_SetupFogColorForSurfacesEx(r_detailtextures.value != 0.0f ? 3 : 2, false, 1.0f);
}

// A colour-rendered entity is drawn with texturing off. The ES emulation samples whatever
// texture is bound all the same, so its faces wear the white one: the colour stays as set.
bool R_FlatColour(void) { return R_CurrentRenderMode() == kRenderTransColor; }

// Lit water is what sends turbulent surfaces on to the lightmap chains in R_RenderBrushPoly and
// R_DrawWaterSurfaces.
bool R_LitWater(void) {
  return (tr.world != nullptr && (tr.world->flags & FWORLD_WATERALPHA) != 0) || gl_litwater_force.value != 0.0f;
}

// The source width of the texture bound on the active unit (1 when unknown).
float R_BoundSourceWidth(void) {
  const int texnum = glState.currentTexturesIndex[glState.activeTMU];
  if (texnum <= 0 || texnum >= MAX_TEXTURES) return 1.0f;
  const gl_texture_t *glt = R_GetTexture(texnum);
  return glt->srcWidth != 0 ? glt->srcWidth : 1.0f;
}

// Keeps only the fractional part, in 0 up to 1: 2.3 gives 0.3, -2.3 first becomes 0.7, and -2
// becomes 1 and then 0.
float R_WrapUnit(float x) {
  if (x < 0.0f) x = x - truncf(x) + 1.0f;
  return x - truncf(x);
}

}  // namespace

// Lightmaps are skipped for r_fullbright, an unlit world and EF_FULLBRIGHT entities. With no
// entity they are wanted; otherwise normal, alpha-tested and every mode numbered above
// kRenderTransAdd want them, kRenderTransTexture only on liquid models, and the remaining modes do
// not.
bool R_LightmapsWanted(void) {
  if (r_fullbright->value != 0.0f || !R_WorldHasLight()) return false;
  const cl_entity_t *e = RI.currententity;
  if (e == nullptr) return true;
  if ((e->curstate.effects & EF_FULLBRIGHT) != 0) return false;
  const int mode = e->curstate.rendermode;
  if (mode == kRenderNormal || mode == kRenderTransAlpha || mode > kRenderTransAdd) return true;
  return mode == kRenderTransTexture && RI.currentmodel != nullptr && (RI.currentmodel->flags & MODEL_LIQUID) != 0;
}

// Each fog channel becomes (fog / (passes - 1)) raised to 1 / passes, so a 0.64 channel over two
// passes gives 0.8. Fewer than two passes, or fog off, changes nothing, which also keeps the
// divisor nonzero; overbright lightmap blending halves the colour further.
void GL_SetupFogColorForSurfacesEx(int passes, qboolean blend_lightmaps, float density) {
  if (!glState.isFogEnabled || passes < 2) return;
  float color[4];
  for (int i = 0; i < 3; ++i) {
    color[i] = powf(RI.fogColor[i] / static_cast<float>(passes - 1), 1.0f / passes);
    if (blend_lightmaps && gl_overbright.value != 0.0f) color[i] *= 0.5f;
  }
  color[3] = 1.0f;
  pglFogfv(GL_FOG_COLOR, color);
  pglFogf(GL_FOG_DENSITY, density * RI.fogDensity);
}

// An entity with a nonzero frame switches to the alternate animation first; a texture with no
// animation frames is returned as is.
texture_t *R_TextureAnimation(msurface_t *s) {
  texture_t *base = s->texinfo->texture;
  const cl_entity_t *e = RI.currententity;
  if (e != nullptr && e->curstate.frame != 0.0f && base->alternate_anims != nullptr) base = base->alternate_anims;
  if (base->anim_total == 0) return base;

  int frame;
  // Names starting with '-' pick a frame from rtable by the surface's tile position modulo 20;
  // adding 65536 tiles keeps the dividend positive, so texturemins -64 with width 64 gives 65535,
  // column 15. Other textures step with client time, 10 frames a second for Quake-palette textures
  // and 20 otherwise, so 1.25 seconds at 20 gives 25 before the modulo.
  if (base->name[0] == '-') {
    const int w = base->width != 0 ? static_cast<int>(base->width) : 1;
    const int h = base->height != 0 ? static_cast<int>(base->height) : 1;
    const int tx = ((s->texturemins[0] + w * 65536) / w) % 20;
    const int ty = ((s->texturemins[1] + h * 65536) / h) % 20;
    frame = rtable[tx][ty] % base->anim_total;
  } else {
    const gl_texture_t *glt = R_GetTexture(static_cast<unsigned int>(base->gl_texturenum));
    const float speed = (glt->flags & TF_QUAKEPAL) != 0 ? 10.0f : 20.0f;
    frame = Q_TruncateToInt(R_ClientTime() * speed) % base->anim_total;
  }
  if (frame < 0) frame = 0;

  // Follows anim_next until the frame lies within anim_min to anim_max; a broken link, or 20 steps
  // without a match, falls back to the surface's base texture.
  for (int steps = 0; base->anim_min > frame || base->anim_max <= frame; ++steps) {
    base = base->anim_next;
    if (base == nullptr || steps >= 20) return s->texinfo->texture;
  }
  return base;
}

// Draws one polygon from vertices laid out as x, y, z, then s, t. Tiled surfaces under fog use the
// raw fog colour and get the per-surface colour back afterwards. Texture coordinates are scaled
// only when both scales are nonzero.
void DrawGLPoly(glpoly2_t *p, float xScale, float yScale) {
  if (p == nullptr) return;
  const bool fogged_tiled = glState.isFogEnabled && (p->flags & SURF_DRAWTILED) != 0;
  if (fogged_tiled) pglFogfv(GL_FOG_COLOR, RI.fogColor);

  float sOffset = 0.0f, tOffset = 0.0f;
  // Conveyor surfaces scroll by speed over the bound texture's source width times client time;
  // Quake-compatible world surfaces use a speed of 35. Entity speed is (green * 256 + blue) / 16,
  // negated when red is set: green 1 and blue 0 give 16, so width 64 after 2 seconds yields
  // sOffset -0.5, wrapped to 0.5. Wrapping keeps offsets in 0 up to 1 however large the time
  // grows.
  if ((p->flags & SURF_CONVEYOR) != 0) {
    const float T = static_cast<float>(R_ClientTime());
    const float w = R_BoundSourceWidth();
    const cl_entity_t *e = RI.currententity;
    if ((e == nullptr || R_IsWorldEntity(e)) && (R_HostFeatures() & ENGINE_QUAKE_COMPATIBLE) != 0) {
      sOffset = 35.0f / w * T;
    } else if (e != nullptr) {
      float speed = (e->curstate.rendercolor[1] * 256.0f + e->curstate.rendercolor[2]) / 16.0f;
      if (e->curstate.rendercolor[0] != 0) speed = -speed;
      if (speed >= 0.0f) {
        sOffset = -speed / w * T;
        tOffset = -8.742278e-8f * speed / w * T;
      } else {
        sOffset = -speed / w * T;
      }
    }
    sOffset = R_WrapUnit(sOffset);
    tOffset = R_WrapUnit(tOffset);
  }

  const bool scaled = xScale != 0.0f && yScale != 0.0f;
  pglBegin(GL_POLYGON);
  for (int i = 0; i < p->numverts; ++i) {
    const float *v = p->verts[i];
    float s = v[3] + sOffset, t = v[4] + tOffset;
    if (scaled) {
      s *= xScale;
      t *= yScale;
    }
    pglTexCoord2f(s, t);
    pglVertex3f(v[0], v[1], v[2]);
  }
  pglEnd();

  if (fogged_tiled) R_SurfaceFogColor();
}

namespace {

// The wave height of a water surface for the current entity.
float R_WaveHeight(const msurface_t *warp) {
  // The height comes from the entity's scale and is negated when the first vertex of the first
  // polygon is at or above eye level.
  float h = RI.currententity != nullptr ? RI.currententity->curstate.scale : 0.0f;
  if (warp->polys != nullptr && warp->polys->verts[0][2] >= RI.rvp.vieworigin[2]) h = -h;
  return h;
}

// Quad mode, only on a full GL context, wraps every polygon in one GL_QUADS batch; otherwise each
// polygon gets its own GL_POLYGON. cull_type 1 walks vertices backwards, reversing the winding,
// and the callback issues each vertex's GL calls with the wave height.
template <typename Vertex>
void R_EmitWarp(msurface_t *warp, int cull_type, Vertex vertex) {
  const bool quads = (warp->flags & SURF_DRAWTURB_QUADS) != 0 && glConfig.context == CONTEXT_TYPE_GL;
  const float h = R_WaveHeight(warp);
  if (quads) pglBegin(GL_QUADS);
  for (glpoly2_t *p = warp->polys; p != nullptr; p = p->next) {
    if (!quads) pglBegin(GL_POLYGON);
    for (int n = 0; n < p->numverts; ++n) {
      const float *v = p->verts[cull_type == 1 ? p->numverts - 1 - n : n];
      vertex(v, h);
    }
    if (!quads) pglEnd();
  }
  if (quads) pglEnd();
}

float R_WaveZ(const float *v, float h, float T) {
  if (h == 0.0f) return v[2];
  return v[2] + h * (Turb(Q_TruncateToInt(v[0] + v[1] + T * 160.0f)) + 8.0f +
                     (Turb(Q_TruncateToInt(v[0] * 5.0f + T * 171.0f - v[1])) + 8.0f) * 0.8f);
}

}  // namespace

// Texture coordinates are warped by up to 4 texels from the wave table, s driven by t and t by s,
// unless R_UploadRipples returns true for the texture, and are then divided by 64. Flat-colour
// entities bind the white texture. The fog colour is set to the raw one and left so; callers
// restore it with R_SurfaceFogColor.
void EmitWaterPolys(msurface_t *warp, int cull_type) {
  if (warp->polys == nullptr) return;
  const bool ripples = R_UploadRipples(warp->texinfo->texture);
  if (R_FlatColour()) GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(tr.whiteTexture));
  const float T = static_cast<float>(R_ClientTime());
  if (glState.isFogEnabled) pglFogfv(GL_FOG_COLOR, RI.fogColor);
  R_EmitWarp(warp, cull_type, [&](const float *v, float h) {
    float s = v[3], t = v[4];
    if (!ripples) {
      const float s0 = s, t0 = t;
      s = s0 + Turb(Q_TruncateToInt((T + t0 * 0.125f) * 40.74366543152521f));
      t = t0 + Turb(Q_TruncateToInt((T + s0 * 0.125f) * 40.74366543152521f));
    }
    pglTexCoord2f(s / 64.0f, t / 64.0f);
    pglVertex3f(v[0], v[1], R_WaveZ(v, h, T));
  });
}

// Draws lightmap coordinates, vertex slots 5 and 6, on the same waved heights as EmitWaterPolys so
// the two passes line up; the offsets are subtracted only when shifted is set, and winding is
// always forward.
void EmitWaterLightPolys(msurface_t *warp, qboolean shifted, float soffset, float toffset) {
  if (warp->polys == nullptr) return;
  const float T = static_cast<float>(R_ClientTime());
  R_EmitWarp(warp, 0, [&](const float *v, float h) {
    if (shifted)
      pglTexCoord2f(v[5] - soffset, v[6] - toffset);
    else
      pglTexCoord2f(v[5], v[6]);
    pglVertex3f(v[0], v[1], R_WaveZ(v, h, T));
  });
}

// Turbulent surfaces go through the water path, shifted only when an offset is nonzero, and p goes
// unused for them; other polygons follow the chain link, drawn with their lightmap coordinates
// minus the offsets.
void DrawGLPolyChain(glpoly2_t *p, msurface_t *surf, float soffset, float toffset) {
  if ((surf->flags & SURF_DRAWTURB) != 0) {
    EmitWaterLightPolys(surf, soffset != 0.0f || toffset != 0.0f, soffset, toffset);
    return;
  }
  for (; p != nullptr; p = p->chain) {
    pglBegin(GL_POLYGON);
    for (int i = 0; i < p->numverts; ++i) {
      const float *v = p->verts[i];
      pglTexCoord2f(v[5] - soffset, v[6] - toffset);
      pglVertex3f(v[0], v[1], v[2]);
    }
    pglEnd();
  }
}

// Water is bound and drawn at once and stops there unless water is lit. Other surfaces join the
// fullbright and detail queues and draw unscaled; decals are drawn now for non-normal render modes
// and queued for DrawDecalsBatch otherwise, dropped once MAX_DECAL_SURFS are waiting. Every
// surface that gets to the end is chained for the lightmap blend.
void R_RenderBrushPoly(msurface_t *fa, int cull_type) {
  texture_t *t = R_TextureAnimation(fa);

  if ((fa->flags & SURF_DRAWTURB) != 0) {
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(t->gl_texturenum));
    EmitWaterPolys(fa, cull_type);
    R_SurfaceFogColor();
    if (!R_LitWater()) return;
  } else {
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(R_FlatColour() ? tr.whiteTexture : t->gl_texturenum));
    R_AddToFullbrightChain(fa, t);
    R_RenderDetailsForSurface(fa, t);
    DrawGLPoly(fa->polys, 0.0f, 0.0f);
    if (fa->pdecals != nullptr) {
      if (R_CurrentRenderMode() != kRenderNormal) {
        DrawSurfaceDecals(fa, true, cull_type == 1);
      } else if (tr.num_draw_decals < MAX_DECAL_SURFS) {
        tr.draw_decals[tr.num_draw_decals++] = fa;
      }
    }
  }

  R_ChainSurfaceLightmap(fa);
}

// A three-way box test against each plane still in play: 2 means wholly behind and rejects the
// node, 1 means wholly in front and clears that plane's bit so the subtree skips it. Axial planes
// compare the bounds directly, others use BoxOnPlaneSide: with plane x = 100, a node from x 120 to
// 200 is in front, one from 0 to 80 behind.
bool R_NodeOutsideFrustum(const mnode_t *node, unsigned int *clipflags) {
  if (*clipflags == 0 || Q_TruncateToInt(r_nocull.value)) return false;
  for (int i = 0; i < 6; ++i) {
    if ((*clipflags & (1u << i)) == 0) continue;
    const mplane_t *plane = &RI.frustum.planes[i];
    const float *mins = node->minmaxs, *maxs = node->minmaxs + 3;
    int side;
    if (plane->type < 3) {
      if (mins[plane->type] >= plane->dist) {
        side = 1;
      } else if (plane->dist >= maxs[plane->type]) {
        side = 2;
      } else {
        side = 3;
      }
    } else {
      side = BoxOnPlaneSide(mins, maxs, plane);
    }
    if (side == 2) return true;
    if (side == 1) *clipflags &= ~(1u << i);
  }
  return false;
}

// Recurses on the near side and loops on the far one. Solid nodes, nodes R_MarkLeaves did not
// stamp this vis frame and nodes outside the frustum end the walk. Each call works on its own copy
// of clipflags, so bits cleared inside the near subtree stay set for the far side.
void R_RecursiveWorldNode(mnode_t *node, unsigned int clipflags) {
  model_t *world = tr.worldmodel;
  while (node != nullptr) {
    if (node->contents == CONTENTS_SOLID) return;
    if (node->visframe != tr.visframecount) return;
    if (R_NodeOutsideFrustum(node, &clipflags)) return;

    // A leaf stamps its marked surfaces with tr.framecount, which the surface loop below and
    // R_CullSurface require of world surfaces, and hands its efrags to the engine.
    if (node->contents < 0) {
      mleaf_t *leaf = reinterpret_cast<mleaf_t *>(node);
      for (int i = 0; i < leaf->nummarksurfaces; ++i) leaf->firstmarksurface[i]->visframe = tr.framecount;
      if (leaf->efrags != nullptr) gEngfuncs.R_StoreEfrags(&leaf->efrags, tr.realframecount);
      ++r_stats.c_world_leafs;
      return;
    }

    const mplane_t *plane = node->plane;
    const float dot =
        plane->type < 3 ? tr.modelorg[plane->type] - plane->dist : DotProduct(tr.modelorg, plane->normal) - plane->dist;
    // Side 0 is taken when the view origin is on or in front of the plane, so the child facing the
    // viewer is walked first.
    const int side = dot >= 0.0f ? 0 : 1;
    R_RecursiveWorldNode(R_NodeChild(world, node, side), clipflags);

    msurface_t *surf = R_NodeSurfaces(world, node);
    const unsigned int count = R_NodeNumSurfaces(world, node);
    const bool worldCurrent = RI.currententity != nullptr && R_IsWorldEntity(RI.currententity);
    // Surfaces go to the head of a chain, so each chain lists them in reverse visiting order. Sky
    // surfaces always join the sky chain; others are chained to their texture only when
    // R_AddSurfToVBO does not take them.
    for (unsigned int i = 0; i < count; ++i, ++surf) {
      if (surf->visframe != tr.framecount && worldCurrent) continue;
      if (surf->texinfo == nullptr || surf->texinfo->texture == nullptr) continue;
      if (!Q_TruncateToInt(r_nocull.value) && R_CullSurface(surf, &RI.frustum, clipflags) != SURFCULL_VISIBLE) continue;
      if ((surf->flags & SURF_DRAWSKY) != 0) {
        surf->texturechain = skychain;
        skychain = surf;
      } else if (!R_AddSurfToVBO(surf, true)) {
        surf->texturechain = surf->texinfo->texture->texturechain;
        surf->texinfo->texture->texturechain = surf;
      }
    }
    node = R_NodeChild(world, node, !side);
  }
}

// Sets the world as current entity even when the pass then draws no world. The walk and the
// drawing are timed separately into r_stats.
void R_DrawWorld(void) {
  if (tr.entities == nullptr) return;
  RI.currententity = &tr.entities[0];
  RI.currentmodel = RI.currententity->model;
  if ((RI.rvp.flags & VIEWPASS_DRAW_WORLD) == 0 || (RI.rvp.flags & VIEWPASS_CLIENT_ONLY) != 0) return;
  if (tr.worldmodel == nullptr) return;

  VectorCopy(RI.cullorigin, tr.modelorg);
  R_ClearLightmapChains();
  pglDisable(GL_ALPHA_TEST);
  pglDisable(GL_BLEND);
  tr.blend = 1.0f;
  R_ClearSkyBox();
  R_ClearFullbrightAndDetailChains();

  const double start = gEngfuncs.pfnTime();
  if ((RI.rvp.flags & VIEWPASS_OVERVIEW) != 0)
    R_DrawWorldTopView(tr.worldmodel->nodes, RI.frustum.clipFlags);
  else
    R_RecursiveWorldNode(tr.worldmodel->nodes, RI.frustum.clipFlags);
  const double walked = gEngfuncs.pfnTime();
  r_stats.t_world_node = walked - start;

  pglColor4ub(255, 255, 255, 255);
  R_LoadIdentity();
  R_SurfaceFogColor();

  R_DrawSkyChain();

  R_DrawVBO(R_LightmapsWanted());

  // Without movement variables water is never held back for the alpha pass.
  const int wateralpha_ok = gp_movevars != nullptr ? gp_movevars->wateralpha < 1.0f : 0;
  for (int i = 0; i < tr.worldmodel->numtextures; ++i) {
    texture_t *t = tr.worldmodel->textures[i];
    // Each chain is classed by its first surface alone. Held-back chains stay linked for their
    // later pass; drawn chains are emptied.
    if (t == nullptr || t->texturechain == nullptr || i == tr.skytexturenum) continue;
    msurface_t *first = t->texturechain;
    if ((first->flags & SURF_DRAWTURB) != 0 && wateralpha_ok) {
      if (draw_wateralpha.last < i) draw_wateralpha.last = i;
      continue;
    }
    if ((R_HostFeatures() & ENGINE_QUAKE_COMPATIBLE) != 0 && (first->flags & SURF_TRANSPARENT) != 0) {
      if (draw_alpha_surfaces.last < i) draw_alpha_surfaces.last = i;
      continue;
    }
    for (msurface_t *s = first; s != nullptr; s = s->texturechain) {
      if ((s->flags & SURF_DRAWSKY) != 0) continue;
      R_RenderBrushPoly(s, 0);
      ++r_stats.c_world_polys;
    }
    t->texturechain = nullptr;
  }

  // Decals, lightmap blending, fullbrights, details, outlines and the sky box are skipped in a
  // developer overview, but the decal queue and sky chain are reset either way.
  if (gEngfuncs.EngineGetParm(PARM_DEV_OVERVIEW, 0) == 0) {
    if (tr.num_draw_decals != 0) DrawDecalsBatch();
    if (glState.isFogEnabled) pglFogfv(GL_FOG_COLOR, RI.fogColor);
    if (R_LightmapsWanted()) R_BlendLightmaps();
    if (R_HasFullbrightChains()) R_RenderFullbrights(false);
    R_RenderDetails(vbos.enabled ? 2 : 3);
    if (gl_wireframe.value != 0.0f) R_DrawTriangleOutlines();
    if (skychain != nullptr) R_DrawSkyBox();
  }

  tr.num_draw_decals = 0;
  skychain = nullptr;
  r_stats.t_world_draw = gEngfuncs.pfnTime() - walked;
  gEngfuncs.R_DrawWorldHull();
}

// Draws held-back alpha-tested chains with an alpha cutoff of 0.25. The world is marked
// kRenderTransAlpha so R_SurfaceFogColor and R_LightmapsWanted see that mode, and is set to
// kRenderNormal at the end regardless of its earlier mode. Lightmap chains are cleared first so
// the blend covers only these surfaces, and every chain in the range is emptied, drawn or not.
void R_DrawAlphaTextureChains(void) {
  if (draw_alpha_surfaces.last < 0 || tr.worldmodel == nullptr || tr.entities == nullptr) return;
  R_ClearLightmapChains();
  pglColor4ub(255, 255, 255, 255);
  R_LoadIdentity();
  pglDisable(GL_BLEND);
  pglEnable(GL_ALPHA_TEST);
  pglAlphaFunc(GL_GREATER, 0.25f);

  RI.currententity = &tr.entities[0];
  RI.currentmodel = RI.currententity->model;
  RI.currententity->curstate.rendermode = kRenderTransAlpha;
  R_SurfaceFogColor();

  for (int i = draw_alpha_surfaces.first; i <= draw_alpha_surfaces.last && i < tr.worldmodel->numtextures; ++i) {
    texture_t *t = tr.worldmodel->textures[i];
    if (t == nullptr || t->texturechain == nullptr) continue;
    if ((t->texturechain->flags & SURF_TRANSPARENT) != 0) {
      for (msurface_t *s = t->texturechain; s != nullptr; s = s->texturechain) {
        if ((s->flags & SURF_DRAWSKY) != 0) continue;
        R_RenderBrushPoly(s, 0);
        ++r_stats.c_world_polys;
      }
    }
    t->texturechain = nullptr;
  }
  draw_alpha_surfaces.last = -1;
  if (glState.isFogEnabled) pglFogfv(GL_FOG_COLOR, RI.fogColor);
  if (R_LightmapsWanted()) R_BlendLightmaps();
  RI.currententity->curstate.rendermode = kRenderNormal;
  pglAlphaFunc(GL_GREATER, 0.0f);
}

// Draws held-back water blended at the wateralpha opacity with depth writes off, lightmapping it
// when water is lit. The pass ends with blending off, depth writes on, GL_REPLACE and opaque
// white, and every chain in the range is emptied.
void R_DrawWaterSurfaces(void) {
  if ((RI.rvp.flags & VIEWPASS_DRAW_WORLD) == 0 || draw_wateralpha.last < 0 || tr.worldmodel == nullptr ||
      tr.entities == nullptr)
    return;
  RI.currententity = &tr.entities[0];
  RI.currentmodel = RI.currententity->model;
  R_LoadIdentity();
  // The pass collects its own lit water: whatever the world pass left chained is dropped.
  R_ClearLightmapChains();
  pglEnable(GL_BLEND);
  pglDepthMask(GL_FALSE);
  pglDisable(GL_ALPHA_TEST);
  pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  pglColor4f(1.0f, 1.0f, 1.0f, gp_movevars != nullptr ? gp_movevars->wateralpha : 1.0f);

  for (int i = draw_wateralpha.first; i <= draw_wateralpha.last && i < tr.worldmodel->numtextures; ++i) {
    texture_t *t = tr.worldmodel->textures[i];
    if (t == nullptr || t->texturechain == nullptr) continue;
    if ((t->texturechain->flags & SURF_DRAWTURB) != 0) {
      GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(t->gl_texturenum));
      for (msurface_t *s = t->texturechain; s != nullptr; s = s->texturechain) {
        EmitWaterPolys(s, 0);
        R_SurfaceFogColor();
        if (R_LitWater()) R_ChainSurfaceLightmap(s);
      }
    }
    t->texturechain = nullptr;
  }

  if (glState.isFogEnabled) pglFogfv(GL_FOG_COLOR, RI.fogColor);
  if (R_LightmapsWanted()) R_BlendLightmaps();
  draw_wateralpha.last = -1;
  pglDisable(GL_BLEND);
  pglDepthMask(GL_TRUE);
  pglDisable(GL_ALPHA_TEST);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  pglColor4ub(255, 255, 255, 255);
}
