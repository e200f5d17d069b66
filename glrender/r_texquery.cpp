// The queries of the engine and the client about textures and GL capabilities: the one
// parameter function RefGetParm and the small per-texture entries. Every texture number
// is checked by R_GetTexture, which reports one out of range and answers slot 0.
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"

namespace {

// 1 when the texture is sampled with linear filtering, 0 for nearest.
int R_TextureFiltering(int arg) {
  // A negative argument skips the texture and answers from gl_texture_nearest alone.
  if (arg >= 0) {
    const gl_texture_t *tex = R_GetTexture(static_cast<unsigned int>(arg));
    // Forced nearest wins first, and depth maps are always linear. Unmipped textures, or those
    // with fewer than two levels, follow gl_lightmap_nearest when they are atlas pages and are
    // linear unless they allow nearest. Every other case falls through to gl_texture_nearest.
    if (tex->flags & TF_NEAREST) return 0;
    if (tex->flags & TF_DEPTHMAP) return 1;
    if ((tex->flags & TF_NOMIPMAP) || tex->numMips < 2) {
      if (tex->flags & TF_ATLAS_PAGE) return gl_lightmap_nearest.value == 0.0f ? 1 : 0;
      if (!(tex->flags & TF_ALLOW_NEAREST)) return 1;
    }
  }
  return gl_texture_nearest.value == 0.0f ? 1 : 0;
}

// Sums the sizes of the slots that have a GL name, within both gl_numTextures and MAX_TEXTURES.
size_t R_TextureMemory() {
  size_t total = 0;
  for (int i = 0; i < gl_numTextures && i < MAX_TEXTURES; ++i) {
    if (gl_textures[i].texnum != 0) total += gl_textures[i].size;
  }
  return total;
}

}  // namespace

// Per-texture parameters read the entry that R_GetTexture returns for arg. Parameters not listed
// here are passed on to the engine's EngineGetParm.
intptr_t GL_RefGetParm(int parm, int arg) {
  switch (parm) {
    case PARM_TEX_WIDTH:
      return R_GetTexture(static_cast<unsigned int>(arg))->width;
    case PARM_TEX_HEIGHT:
      return R_GetTexture(static_cast<unsigned int>(arg))->height;
    case PARM_TEX_SRC_WIDTH:
      return R_GetTexture(static_cast<unsigned int>(arg))->srcWidth;
    case PARM_TEX_SRC_HEIGHT:
      return R_GetTexture(static_cast<unsigned int>(arg))->srcHeight;
    case PARM_TEX_SKYBOX:
      Assert(arg >= 0 && arg < 6);
      // A skybox side outside 0..5 asserts and then answers 0.
      return arg >= 0 && arg < 6 ? tr.skyboxTextures[arg] : 0;
    case PARM_TEX_SKYTEXNUM:
      return tr.skytexturenum;
    case PARM_TEX_LIGHTMAP:
      // The page index is clamped: for example, -3 reads page 0 and 1000 reads page
      // MAX_LIGHTMAPS-1.
      arg = arg < 0 ? 0 : (arg > MAX_LIGHTMAPS - 1 ? MAX_LIGHTMAPS - 1 : arg);
      return tr.lightmapTextures[arg];
    case PARM_TEX_TARGET:
      return R_GetTexture(static_cast<unsigned int>(arg))->target;
    case PARM_TEX_TEXNUM:
      return R_GetTexture(static_cast<unsigned int>(arg))->texnum;
    case PARM_TEX_FLAGS:
      return R_GetTexture(static_cast<unsigned int>(arg))->flags;
    case PARM_TEX_DEPTH:
      return R_GetTexture(static_cast<unsigned int>(arg))->depth;
    case PARM_TEX_GLFORMAT:
      return R_GetTexture(static_cast<unsigned int>(arg))->format;
    case PARM_TEX_ENCODE:
      return R_GetTexture(static_cast<unsigned int>(arg))->encode;
    case PARM_TEX_MIPCOUNT:
      return R_GetTexture(static_cast<unsigned int>(arg))->numMips;
    case PARM_ACTIVE_TMU:
      return glState.activeTMU;
    case PARM_LIGHTSTYLEVALUE:
      // The light style is clamped to 0..255 before it is read.
      arg = arg < 0 ? 0 : (arg > 255 ? 255 : arg);
      return R_LightStyleValue(arg);
    case PARM_MAX_IMAGE_UNITS:
      return GL_MaxTextureUnits();
    case PARM_REBUILD_GAMMA:
      return glConfig.softwareGammaUpdate;
    case PARM_GL_CONTEXT_TYPE:
      return glConfig.context;
    case PARM_GLES_WRAPPER:
      return glConfig.wrapper;
    case PARM_STENCIL_ACTIVE:
      return glState.stencilEnabled;
    case PARM_TEX_MEMORY:
      return static_cast<intptr_t>(R_TextureMemory());
    case PARM_GET_STUDIO_HDR:
      return reinterpret_cast<intptr_t>(R_StudioHeader());
    case PARM_TEX_FILTERING:
      return R_TextureFiltering(arg);
    default:
      return gEngfuncs.EngineGetParm(parm, arg);
  }
}

// Each scale is written only when its pointer is not null.
void R_GetDetailScaleForTexture(int texture, float *xScale, float *yScale) {
  const gl_texture_t *tex = R_GetTexture(static_cast<unsigned int>(texture));
  if (xScale != nullptr) *xScale = tex->xscale;
  if (yScale != nullptr) *yScale = tex->yscale;
}

void R_SetDetailScaleForTexture(int texture, float xScale, float yScale) {
  gl_texture_t *tex = R_GetTexture(static_cast<unsigned int>(texture));
  tex->xscale = xScale;
  tex->yscale = yScale;
}

// Returns the four fogParams bytes; a null pointer skips its byte.
void R_GetExtraParmsForTexture(int texture, byte *red, byte *green, byte *blue, byte *density) {
  const gl_texture_t *tex = R_GetTexture(static_cast<unsigned int>(texture));
  if (red != nullptr) *red = tex->fogParams[0];
  if (green != nullptr) *green = tex->fogParams[1];
  if (blue != nullptr) *blue = tex->fogParams[2];
  if (density != nullptr) *density = tex->fogParams[3];
}

const char *GL_TextureName(unsigned int texnum) { return R_GetTexture(texnum)->name; }

// Returns nullptr when the texture kept no original image.
const byte *GL_TextureData(unsigned int texnum) {
  const gl_texture_t *tex = R_GetTexture(texnum);
  return tex->original != nullptr ? tex->original->buffer : nullptr;
}

const byte *R_GetTextureOriginalBuffer(unsigned int texnum) { return GL_TextureData(texnum); }

// Both sizes are cut to 16 bits; for example, 70000 is stored as 4464.
void R_OverrideTextureSourceSize(unsigned int texnum, unsigned int srcWidth, unsigned int srcHeight) {
  gl_texture_t *tex = R_GetTexture(texnum);
  tex->srcWidth = static_cast<uint16_t>(srcWidth);
  tex->srcHeight = static_cast<uint16_t>(srcHeight);
}
