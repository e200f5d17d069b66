// Lightmaps: every lit surface's rectangle of texels packed into square pages with a
// skyline allocator, filled from the map's samples scaled by the light styles, uploaded
// one page at a time and drawn over the diffuse textures in a modulating pass. Surfaces
// under a dynamic light are lit again each frame into the "*dlight" page.
#include <algorithm>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

// Shared by the page build and the per-frame dlight pass: both pack into the same atlas and fill
// the same lightmap_buffer, so the dynamic pass in R_BlendLightmaps overwrites whatever the build
// left in them.
gllightmapstate_t gl_lms;

namespace {

// Three unsigned sums per texel for the surface being built, sized for the largest rect;
// R_BuildLightMap fills it and then converts it into bytes.
unsigned int r_blocklights[BLOCK_SIZE_MAX * BLOCK_SIZE_MAX * 3];

// The page table ran out during this build: later surfaces stay without a page.
bool g_pages_exhausted = false;

// A surface without a page (the table ran out, or it fits in none).
constexpr int kNoPage = -1;

// The engine's world units per lightmap sample for this face; zero or negative falls back to 16.
int R_SampleSize(const msurface_t *surf) {
  const int sample = gEngfuncs.Mod_SampleSizeForFace(surf);
  return sample > 0 ? sample : 16;
}

// Both ends of an extent get a sample, hence the + 1: extents of 64 by 32 with sample 16 give a
// rect of 5 by 3 texels.
void R_SurfaceRect(const msurface_t *surf, int sample, int *w, int *h) {
  *w = surf->info->lightextents[0] / sample + 1;
  *h = surf->info->lightextents[1] / sample + 1;
}

}  // namespace

void R_SurfaceLightmapSize(const msurface_t *surf, int *w, int *h) { R_SurfaceRect(surf, R_SampleSize(surf), w, h); }

// Zeroes the skyline, one height per column; max_height tracks the tallest column so the dlight
// upload can stop at the last filled row.
void Atlas_Init(atlas_t *atlas, int size) {
  memset(atlas->allocated, 0, sizeof(atlas->allocated));
  atlas->size = size;
  atlas->max_height = 0;
}

// Skyline fit: picks the leftmost run of w columns whose highest column is lowest. A column at or
// above the best found so far ends the scan and the search restarts past it, since no window
// holding it can do better. Example: size 4, heights {2,0,0,1}, w 2: start 0 gives 2; start 1
// gives 0 and stops, so x 1, y 0, and columns 1 and 2 become h.
bool Atlas_AllocBlock(atlas_t *atlas, int w, int h, int *x, int *y) {
  int best = atlas->size, best_x = 0;
  if (w <= 0 || h <= 0 || w > atlas->size) return false;
  for (int i = 0; i <= atlas->size - w;) {
    int highest = 0, j;
    for (j = 0; j < w; ++j) {
      if (atlas->allocated[i + j] >= best) break;
      if (atlas->allocated[i + j] > highest) highest = atlas->allocated[i + j];
    }
    if (j == w) {
      best_x = i;
      best = highest;
      if (best == 0) break;
      ++i;
    } else {
      i += j + 1;
    }
  }
  // The block would rise above the top of the page.
  if (best + h > atlas->size) return false;
  // Every column under the block is raised to its top, so any gap below a lower column stays
  // unused.
  for (int i = 0; i < w; ++i) atlas->allocated[best_x + i] = best + h;
  if (best + h > atlas->max_height) atlas->max_height = best + h;
  *x = best_x;
  *y = best;
  return true;
}

// A fixed-point multiplier where 256 is unit brightness. Without overbright it is 2^(1/gamma): a
// gamma of 2.5 gives 1.3195 × 256 + 0.5, so 338. With overbright the 171 (about 2/3) under r_vbo
// with overbright mode 0 matches the 2/3 colour that R_BlendLightmaps sets in every other case.
int R_LightmapScale(void) {
  if (gl_overbright.value == 0.0f) {
    // A gamma of 0, a tiny one or not a number would overflow the conversion: the
    // scale stays within 0 .. 65536, and not a number gives unit brightness (256).
    const double scale = pow(2.0, 1.0 / static_cast<double>(v_lightgamma->value)) * 256.0 + 0.5;
    if (scale != scale) return 256;
    if (scale >= 65536.0) return 65536;
    if (scale <= 0.0) return 0;
    return static_cast<int>(scale);
  }
  return r_vbo.value != 0.0f && r_vbo_overbrightmode.value == 0.0f ? 171 : 256;
}

// Sums the style-weighted samples into r_blocklights, adds dynamic lights when asked, then writes
// RGBA bytes at dest, moving stride bytes per row; dest must hold tmax rows of smax texels.
void R_BuildLightMap(msurface_t *surf, byte *dest, int stride, qboolean dynamic) {
  const int sample = R_SampleSize(surf);
  int smax, tmax;
  R_SurfaceRect(surf, sample, &smax, &tmax);
  const int size = smax * tmax;
  // An empty rect, or one larger than the accumulator, leaves dest untouched.
  if (size <= 0 || size > BLOCK_SIZE_MAX * BLOCK_SIZE_MAX) return;
  const mextrasurf_t *info = surf->info;

  const unsigned int scale = static_cast<unsigned int>(R_LightmapScale());

  int minlight = 0;
  float wscale = 1.0f;
  // Lit-water settings apply only to SURF_DRAWTURB surfaces; a negative or not-a-number scale
  // reverts to 1.
  if (tr.world != nullptr && (tr.world->flags & FWORLD_WATERALPHA) != 0) {
    minlight = tr.world->litwater_minlight > 0 ? tr.world->litwater_minlight : 0;
    wscale = tr.world->litwater_scale;
    if (wscale < 0.0f || wscale != wscale) wscale = 1.0f;
  }
  const bool water = (surf->flags & SURF_DRAWTURB) != 0;

  // Samples are stored map after map in styles order, size samples per map, and style 255 ends the
  // list; without samples the surface starts black.
  const color24 *lm = surf->samples;
  if (lm != nullptr && surf->styles[0] != 255) {
    const unsigned int value = static_cast<unsigned int>(g_lightstylevalue[surf->styles[0]]);
    unsigned int *bl = r_blocklights;
    for (int i = 0; i < size; ++i, ++lm, bl += 3) {
      bl[0] = lm->r * value;
      bl[1] = lm->g * value;
      bl[2] = lm->b * value;
    }
    for (int map = 1; map < 4 && surf->styles[map] != 255; ++map) {
      const unsigned int v = static_cast<unsigned int>(g_lightstylevalue[surf->styles[map]]);
      bl = r_blocklights;
      for (int i = 0; i < size; ++i, ++lm, bl += 3) {
        bl[0] += lm->r * v;
        bl[1] += lm->g * v;
        bl[2] += lm->b * v;
      }
    }
  } else {
    memset(r_blocklights, 0, sizeof(unsigned int) * 3 * size);
  }

  // Only surfaces marked by a dynamic light in this very frame, and only when the caller asks, get
  // the extra light.
  if (dynamic && surf->dlightframe == tr.framecount && surf->dlightbits != 0 && gp_dlights != nullptr) {
    const mtexinfo_t *tex = surf->texinfo;
    float frac = 1.0f;
    if (tex != nullptr && (tex->flags & 0x2) != 0) {
      if (tex->faceinfo != nullptr)
        frac = tex->faceinfo->texture_step;
      else
        frac = (tex->flags & 0x8) != 0 ? 8.0f : 16.0f;
    }
    // Bit lnum of dlightbits selects light lnum of the engine's table.
    for (int lnum = 0; lnum < MAX_DLIGHTS; ++lnum) {
      if ((surf->dlightbits & (1 << lnum)) == 0) continue;
      const dlight_t *l = &gp_dlights[lnum];
      vec3_t origin;
      // The light is brought into the space of the model being drawn unless the model view is the
      // identity.
      if (!tr.modelviewIdentity)
        Matrix4x4_VectorITransform(RI.objectMatrix, l->origin, origin);
      else
        VectorCopy(l->origin, origin);

      const mplane_t *plane = surf->plane;
      // Axial planes (type 0 to 2) read the coordinate directly instead of a dot product.
      const float dist =
          plane->type < 3 ? origin[plane->type] - plane->dist : DotProduct(origin, plane->normal) - plane->dist;
      // What is left of the radius at the plane; a light that falls below its own minlight there
      // adds nothing, and reach is the part above minlight.
      const float rad = l->radius - fabsf(dist);
      if (rad < l->minlight) continue;
      const float reach = rad - l->minlight;

      vec3_t impact;
      // The light's foot on the plane, in lightmap coordinates (world units) relative to the
      // rect's corner.
      VectorMA(origin, -dist, plane->normal, impact);
      const float ls = DotProduct(impact, info->lmvecs[0]) + info->lmvecs[0][3] - info->lightmapmins[0];
      const float lt = DotProduct(impact, info->lmvecs[1]) + info->lmvecs[1][3] - info->lightmapmins[1];
      // Half-width, in texels, of the square visited around the foot. Example: reach 99, sample
      // 16, frac 1 gives span 6.25; with ls 80 the columns run from trunc(5 - 6.25) = -1, clamped
      // to 0, to 11, clamped to smax - 1.
      const float span = (reach + 1.0f) / (sample * frac);
      // A light's origin and radius are the server's: every conversion saturates, and a
      // distance is held below 2^29 so that d cannot overflow (no light reaches that far).
      const int s0 = Q_TruncateToInt(fmaxf(0.0f, static_cast<float>(Q_TruncateToInt(ls / sample - span))));
      const int s1 = Q_TruncateToInt(fminf(smax - 1, static_cast<float>(Q_TruncateToInt(ls / sample + span))));
      const int t0 = Q_TruncateToInt(fmaxf(0.0f, static_cast<float>(Q_TruncateToInt(lt / sample - span))));
      const int t1 = Q_TruncateToInt(fminf(tmax - 1, static_cast<float>(Q_TruncateToInt(lt / sample + span))));
      constexpr int kFar = 1 << 29;
      for (int t = t0; t <= t1; ++t) {
        const int td = std::min(Q_TruncateToInt(fabsf((lt - t * sample) * frac)), kFar);
        for (int s = s0; s <= s1; ++s) {
          const int sd = std::min(Q_TruncateToInt(fabsf((ls - s * sample) * frac)), kFar);
          // An octagonal distance: the larger axis plus half the smaller; sd 30 and td 40 give 55
          // against a true 50.
          const int d = sd > td ? sd + (td >> 1) : td + (sd >> 1);
          if (d < reach) {
            // Weight in 1/256 units, so each channel gains colour × (rad - d): rad 100, d 55,
            // colour 255 add 11475.
            const unsigned int k = static_cast<unsigned int>(Q_TruncateToInt((rad - d) * 256.0f));
            unsigned int *bl = &r_blocklights[(t * smax + s) * 3];
            bl[0] += (l->color.r * k) / 256;
            bl[1] += (l->color.g * k) / 256;
            bl[2] += (l->color.b * k) / 256;
          }
        }
      }
    }
  }

  // The gamma table is skipped when the engine works in linear space or has no table.
  const bool linear = (R_HostFeatures() & ENGINE_LINEAR_GAMMA_SPACE) != 0 || tr.lightgammatable == nullptr;
  const unsigned int *bl = r_blocklights;
  for (int t = 0; t < tmax; ++t, dest += stride) {
    byte *out = dest;
    for (int s = 0; s < smax; ++s, bl += 3, out += 4) {
      for (int c = 0; c < 3; ++c) {
        // The product is taken in 64 bits: a bright sample under strong styles
        // saturates instead of wrapping to black.
        uint64_t v = (static_cast<uint64_t>(bl[c]) * scale) >> 14;
        if (water) {
          v = static_cast<uint64_t>(llroundf(static_cast<float>(v) * wscale));
          if (v < static_cast<uint64_t>(minlight)) v = minlight;
        }
        // Capped at 1023 so the table index stays in range and the shift by 2 fits a byte: at
        // scale 256 a sample of 128 under a style value of 256 gives 32768, v 512, byte 128.
        if (v > 1023) v = 1023;
        out[c] = static_cast<byte>(linear ? v >> 2 : tr.lightgammatable[v] >> 2);
      }
      // Lightmap texels are always opaque.
      out[3] = 255;
    }
  }
}

// Starts an empty first page; the page counter is reset by the caller, as GL_RebuildLightmaps
// does.
void GL_BeginBuildingLightmaps(void) {
  Atlas_Init(&gl_lms.atlas, tr.block_size);
  memset(gl_lms.lightmap_buffer, 0, sizeof(gl_lms.lightmap_buffer));
  g_pages_exhausted = false;
}

// Hands the packed buffer to the texture table as page current_lightmap_texture, named
// *lightmap<n>, and moves the counter on so later surfaces fill the next page; a name already in
// the table is taken as it stands and not loaded again.
void LM_UploadBlock(void) {
  const int page = gl_lms.current_lightmap_texture;
  if (page >= MAX_LIGHTMAPS) return;  // nothing is written past the table

  char name[16];
  Q_snprintf(name, sizeof(name), "*lightmap%i", page);
  rgbdata_t image = {};
  image.width = static_cast<uint16_t>(tr.block_size);
  image.height = static_cast<uint16_t>(tr.block_size);
  image.type = PF_RGBA_32;
  image.flags = 4;
  image.buffer = gl_lms.lightmap_buffer;
  image.size = static_cast<size_t>(tr.block_size) * tr.block_size * 4;

  int texnum = GL_FindTexture(name);
  if (texnum == 0)
    texnum = GL_LoadTextureFromBuffer(name, &image, static_cast<texFlags_t>(TF_NOMIPMAP | TF_ATLAS_PAGE), false);
  tr.lightmapTextures[page] = texnum;
  gl_lms.current_lightmap_texture = page + 1;
}

// Places the surface's rect on the current page; when it does not fit, the page is uploaded, a
// fresh one started and the fit tried once more. Surfaces without light data, tiled ones and ones
// without info keep whatever page number they had.
void GL_CreateSurfaceLightmap(msurface_t *surf, model_t *mod) {
  if (mod->lightdata == nullptr || (surf->flags & SURF_DRAWTILED) != 0 || surf->info == nullptr) return;
  surf->lightmaptexturenum = kNoPage;
  if (g_pages_exhausted) return;

  const int sample = R_SampleSize(surf);
  int w, h, x, y;
  R_SurfaceRect(surf, sample, &w, &h);

  if (!Atlas_AllocBlock(&gl_lms.atlas, w, h, &x, &y)) {
    LM_UploadBlock();
    // The counter has passed the last slot: this surface and all later ones of the build keep
    // kNoPage.
    if (gl_lms.current_lightmap_texture >= MAX_LIGHTMAPS) {
      gEngfuncs.Host_Error("%s: full\n", "LM_UploadBlock");
      g_pages_exhausted = true;
      return;
    }
    Atlas_Init(&gl_lms.atlas, tr.block_size);
    memset(gl_lms.lightmap_buffer, 0, sizeof(gl_lms.lightmap_buffer));
    // A rect too big for an empty page keeps kNoPage.
    if (!Atlas_AllocBlock(&gl_lms.atlas, w, h, &x, &y)) {
      gEngfuncs.Host_Error("%s: full\n", "GL_CreateSurfaceLightmap");
      return;
    }
  }

  surf->light_s = x;
  surf->light_t = y;
  surf->lightmaptexturenum = gl_lms.current_lightmap_texture;
  // Records the style values this build used, so R_CheckLightMap can tell when a style has
  // changed.
  for (int i = 0; i < 4 && surf->styles[i] != 255; ++i) surf->cached_light[i] = g_lightstylevalue[surf->styles[i]];
  // Byte offset of the rect in the page: block 128, x 10, y 3 give (3 × 128 + 10) × 4 = 1576, and
  // each row steps a whole page row.
  R_BuildLightMap(surf, gl_lms.lightmap_buffer + (y * tr.block_size + x) * 4, tr.block_size * 4, false);
}

// Creates the *dlight page, or updates it when it already exists, clamped and without mipmaps.
void R_CreateDlightTexture(void) {
  rgbdata_t image = {};
  image.width = static_cast<uint16_t>(tr.block_size);
  image.height = static_cast<uint16_t>(tr.block_size);
  image.type = PF_RGBA_32;
  image.size = static_cast<size_t>(tr.block_size) * tr.block_size * 4;
  // Black texels to start from: a page without storage would sample as incomplete.
  static byte blank[BLOCK_SIZE_MAX * BLOCK_SIZE_MAX * 4];
  image.buffer = blank;
  const bool update = tr.dlightTexture != 0;
  tr.dlightTexture = GL_LoadTextureFromBuffer("*dlight", &image,
                                              static_cast<texFlags_t>(TF_NOMIPMAP | TF_CLAMP | TF_ATLAS_PAGE), update);
}

// Rebuilds the surface, dynamic lights included, only when a style value differs from the one
// cached, and writes it over its rect in its page; it returns false in every case.
qboolean R_CheckLightMap(msurface_t *fa) {
  int i;
  for (i = 0; i < 4 && fa->styles[i] != 255; ++i) {
    if (fa->cached_light[i] != g_lightstylevalue[fa->styles[i]]) break;
  }
  // The loop ran to the end of the styles without a mismatch: nothing to do.
  if (i == 4 || fa->styles[i] == 255) return false;

  static byte buffer[132 * 132 * 4];
  const int sample = R_SampleSize(fa);
  int w, h;
  R_SurfaceRect(fa, sample, &w, &h);
  // A rect over 131 texels on either side is not built: its area, clipped to 132, is written as
  // full white.
  if (w > 131 || h > 131) {
    memset(buffer, 255, sizeof(buffer));
    if (w > 132) w = 132;
    if (h > 132) h = 132;
  } else {
    R_BuildLightMap(fa, buffer, w * 4, true);
  }
  // Cached after the build so the next call sees these values as current.
  for (i = 0; i < 4 && fa->styles[i] != 255; ++i) fa->cached_light[i] = g_lightstylevalue[fa->styles[i]];
  GL_Bind(QORV_TEXTURE0, tr.lightmapTextures[fa->lightmaptexturenum]);
  pglTexSubImage2D(GL_TEXTURE_2D, 0, fa->light_s, fa->light_t, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
  return false;
}

// Empties every chain; R_ChainSurfaceLightmap fills them again.
void R_ClearLightmapChains(void) {
  memset(gl_lms.lightmap_surfaces, 0, sizeof(gl_lms.lightmap_surfaces));
  gl_lms.dynamic_surfaces = nullptr;
}

// Links the surface at the head of its page's chain or of the dynamic chain, through
// info->lightmapchain.
void R_ChainSurfaceLightmap(msurface_t *fa) {
  if (fa->polys == nullptr || (fa->flags & SURF_DRAWTILED) != 0 || fa->info == nullptr) return;
  // A surface the page table had no room for gets no lightmap pass at all.
  if (fa->lightmaptexturenum < 0 || fa->lightmaptexturenum >= MAX_LIGHTMAPS) return;
  // With r_dynamic off no rebuild is done here, so changed styles are not applied by this path.
  if (r_dynamic->value == 0.0f) {
    fa->info->lightmapchain = gl_lms.lightmap_surfaces[fa->lightmaptexturenum];
    gl_lms.lightmap_surfaces[fa->lightmaptexturenum] = fa;
  } else if (fa->dlightframe == tr.framecount) {
    fa->info->lightmapchain = gl_lms.dynamic_surfaces;
    gl_lms.dynamic_surfaces = fa;
  } else {
    R_CheckLightMap(fa);
    fa->info->lightmapchain = gl_lms.lightmap_surfaces[fa->lightmaptexturenum];
    gl_lms.lightmap_surfaces[fa->lightmaptexturenum] = fa;
  }
}

namespace {

// The lightmap pass gets its own fog colour so fog is not applied a second time by the modulation.
void R_SetLightmapFog(void) {
  if (!glState.isFogEnabled) return;
  const int passes = r_detailtextures.value != 0.0f ? 3 : 2;
  if (RI.currententity != nullptr && RI.currententity->curstate.rendermode == kRenderTransTexture)
    pglFogfv(GL_FOG_COLOR, RI.fogColor);
  else
    GL_SetupFogColorForSurfacesEx(passes, true, 1.0f);
}

// Draws the dynamic surfaces from first up to (not including) stop from the dlight page.
void R_DrawDynamicRange(msurface_t *first, msurface_t *stop) {
  GL_Bind(QORV_TEXTURE0, tr.dlightTexture);
  for (msurface_t *s = first; s != stop; s = s->info->lightmapchain) {
    // Distance from the static page position to the dlight page position, in page units: light_s
    // 40, dlight_s 8, block 128 give 0.25.
    const float soffset = static_cast<float>(s->light_s - s->info->dlight_s) / tr.block_size;
    const float toffset = static_cast<float>(s->light_t - s->info->dlight_t) / tr.block_size;
    DrawGLPolyChain(s->polys, s, soffset, toffset);
  }
}

// Only the rows up to the atlas's tallest column are sent.
void R_UploadDynamicPage(void) {
  GL_Bind(QORV_TEXTURE0, tr.dlightTexture);
  pglTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tr.block_size, gl_lms.atlas.max_height, GL_RGBA, GL_UNSIGNED_BYTE,
                   gl_lms.lightmap_buffer);
}

}  // namespace

// Multiplies the framebuffer by the lightmaps over the already drawn diffuse pass: first page by
// page along the static chains, then the dynamic chain in batches, and finally restores the state
// it changed.
void R_BlendLightmaps(void) {
  R_SetLightmapFog();
  // With r_lightmap on, blending is off and the lightmap texels are drawn as they are.
  if (r_lightmap->value == 0.0f)
    pglEnable(GL_BLEND);
  else
    pglDisable(GL_BLEND);
  pglDisable(GL_ALPHA_TEST);

  // For kRenderTransTexture the result is dst × src + dst × (1 - alpha); alpha is 255 in every
  // page, so it reduces to dst × src.
  const bool transTexture = RI.currententity != nullptr && RI.currententity->curstate.rendermode == kRenderTransTexture;
  if (transTexture) {
    pglBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    pglDepthMask(GL_FALSE);
    // Depth equal with no depth writes: lightmaps land only on the pixels the diffuse pass left.
    pglDepthFunc(GL_EQUAL);
    if (gl_overbright.value != 0.0f) {
      // DST_COLOR with SRC_COLOR gives 2 × framebuffer × lightmap; the 2/3 factor, in the colour
      // or in the scale of 171, makes that 4/3.
      pglBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
      if (!(r_vbo.value != 0.0f && r_vbo_overbrightmode.value == 0.0f))
        pglColor4f(0.6666667f, 0.6666667f, 0.6666667f, 1.0f);
    } else {
      pglBlendFunc(GL_ZERO, GL_SRC_COLOR);
    }
  }
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

  for (int i = 0; i < MAX_LIGHTMAPS; ++i) {
    msurface_t *surf = gl_lms.lightmap_surfaces[i];
    if (surf == nullptr) continue;
    GL_Bind(QORV_TEXTURE0, tr.lightmapTextures[i]);
    for (; surf != nullptr; surf = surf->info->lightmapchain) {
      if ((surf->flags & SURF_DRAWTURB) != 0)
        EmitWaterLightPolys(surf, false, 0.0f, 0.0f);
      else
        DrawGLPolyChain(surf->polys, surf, 0.0f, 0.0f);
    }
  }

  // Packs the dynamic surfaces into one dlight page; each time the page fills, what has been
  // packed is uploaded and drawn, and packing starts over from the first surface not yet drawn.
  if (r_dynamic->value != 0.0f && gl_lms.dynamic_surfaces != nullptr) {
    // Reuses the static build's atlas and buffer, so the page build must have finished before this
    // pass.
    Atlas_Init(&gl_lms.atlas, tr.block_size);
    msurface_t *drawn_from = gl_lms.dynamic_surfaces;
    for (msurface_t *surf = gl_lms.dynamic_surfaces; surf != nullptr; surf = surf->info->lightmapchain) {
      const int sample = R_SampleSize(surf);
      int w, h, x, y;
      R_SurfaceRect(surf, sample, &w, &h);
      if (!Atlas_AllocBlock(&gl_lms.atlas, w, h, &x, &y)) {
        R_UploadDynamicPage();
        R_DrawDynamicRange(drawn_from, surf);
        drawn_from = surf;
        Atlas_Init(&gl_lms.atlas, tr.block_size);
        if (!Atlas_AllocBlock(&gl_lms.atlas, w, h, &x, &y)) {
          // Too big for any page: reported, and left out of this frame's pass.
          gEngfuncs.Host_Error("AllocBlock: full\n");
          surf->info->dlight_s = surf->light_s;
          surf->info->dlight_t = surf->light_t;
          continue;
        }
      }
      surf->info->dlight_s = x;
      surf->info->dlight_t = y;
      R_BuildLightMap(surf, gl_lms.lightmap_buffer + (y * tr.block_size + x) * 4, tr.block_size * 4, true);
    }
    // Sends and draws the last batch.
    R_UploadDynamicPage();
    R_DrawDynamicRange(drawn_from, nullptr);
  }

  // Puts back the blend, depth, texture environment, colour and fog state the later passes expect.
  pglDisable(GL_BLEND);
  pglDepthMask(GL_TRUE);
  pglDepthFunc(GL_LEQUAL);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  if (glState.isFogEnabled) pglFogfv(GL_FOG_COLOR, RI.fogColor);
}

// Frees the pages, restarts the counter, runs the light styles so builds and caches use current
// values, places each surface of each map model, uploads the last page, then calls the engine's
// hook if it has one.
void GL_RebuildLightmaps(void) {
  R_FreeLightmapPages();
  gl_lms.current_lightmap_texture = 0;
  R_RunEngineLightStyles();
  GL_BeginBuildingLightmaps();
  R_ForEachMapModel([](model_t *m) {
    for (int i = 0; i < m->numsurfaces; ++i) GL_CreateSurfaceLightmap(&m->surfaces[i], m);
  });
  LM_UploadBlock();
  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->GL_BuildLightmaps != nullptr)
    gEngfuncs.drawFuncs->GL_BuildLightmaps();
}
