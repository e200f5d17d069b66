// Sampler state of the textures: filters from the texture's flags and the user's filter
// settings, anisotropy, LOD bias, depth compare and wrapping. A change of one of the four
// settings is brought to every texture at the next frame start.
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"

namespace {

bool GL_IsUnmipped(const gl_texture_t *tex) {
  return tex->numMips < 2 || (tex->flags & (TF_NOMIPMAP | TF_DEPTHMAP)) != 0;
}

// The setting that decides nearest or linear filtering for this texture; null for none.
const convar_t *GL_TextureFilteringSetting(const gl_texture_t *tex) {
  // The order decides the setting. A mipmapped texture follows gl_texture_nearest even when it is
  // an atlas page. An unmipped atlas page follows gl_lightmap_nearest. Any other unmipped texture
  // follows gl_texture_nearest only with TF_ALLOW_NEAREST, and otherwise it has no setting.
  if ((tex->flags & TF_NOMIPMAP) == 0 && tex->numMips >= 2) return &gl_texture_nearest;
  if ((tex->flags & TF_ATLAS_PAGE) != 0) return &gl_lightmap_nearest;
  if ((tex->flags & TF_ALLOW_NEAREST) != 0) return &gl_texture_nearest;
  return nullptr;
}

// Both filters are set on whatever texture is bound to tex->target, so the caller must bind first.
// TF_NEAREST wins over every setting, and depth maps are always linear. Otherwise a nonzero
// setting value picks nearest, and no setting at all means linear. Unmipped textures drop the mip
// part of the min filter.
void GL_ApplyFilters(const gl_texture_t *tex) {
  const bool unmipped = GL_IsUnmipped(tex);
  bool nearest = false;
  if ((tex->flags & TF_NEAREST) != 0) {
    nearest = true;
  } else if ((tex->flags & TF_DEPTHMAP) != 0) {
    nearest = false;
  } else {
    const convar_t *setting = GL_TextureFilteringSetting(tex);
    nearest = setting != nullptr && setting->value != 0.0f;
  }

  if (nearest) {
    pglTexParameteri(tex->target, GL_TEXTURE_MIN_FILTER, unmipped ? GL_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    pglTexParameteri(tex->target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  } else {
    pglTexParameteri(tex->target, GL_TEXTURE_MIN_FILTER, unmipped ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
    pglTexParameteri(tex->target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
}

// S is always set, T for every target but 1D, and R only for 3D textures and cube maps.
void GL_ApplyWrap(const gl_texture_t *tex, GLint mode) {
  pglTexParameteri(tex->target, GL_TEXTURE_WRAP_S, mode);
  if (tex->target != GL_TEXTURE_1D) pglTexParameteri(tex->target, GL_TEXTURE_WRAP_T, mode);
  if (tex->target == GL_TEXTURE_3D || tex->target == GL_TEXTURE_CUBE_MAP)
    pglTexParameteri(tex->target, GL_TEXTURE_WRAP_R, mode);
}

}  // namespace

void GL_ApplyTextureParams(gl_texture_t *tex) {
  // Multisample textures take no sampler state, so they are left untouched. Like the filters,
  // every call here acts on the currently bound texture.
  if (tex == nullptr || (tex->flags & TF_MULTISAMPLE) != 0) return;

  GL_ApplyFilters(tex);

  // Depth maps get hardware comparison (unless TF_NOCOMPARE) with LEQUAL and a depth texture mode,
  // and anisotropy is reset to 1.
  if ((tex->flags & TF_DEPTHMAP) != 0) {
    if ((tex->flags & TF_NOCOMPARE) == 0) {
      pglTexParameteri(tex->target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      pglTexParameteri(tex->target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    pglTexParameteri(tex->target, GL_DEPTH_TEXTURE_MODE,
                     (tex->flags & TF_LUMINANCE) != 0 ? GL_LUMINANCE : GL_INTENSITY);
    if (GL_Support(GL_ANISOTROPY_EXT)) pglTexParameterf(tex->target, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
  } else if ((tex->flags & TF_NOMIPMAP) == 0 && tex->numMips > 1) {
    if (GL_Support(GL_ANISOTROPY_EXT) && (tex->flags & TF_ALPHACONTRAST) == 0)
      pglTexParameterf(tex->target, GL_TEXTURE_MAX_ANISOTROPY_EXT, gl_texture_anisotropy.value);
    if (GL_Support(GL_TEXTURE_LOD_BIAS))
      pglTexParameterf(tex->target, GL_TEXTURE_LOD_BIAS_EXT, gl_texture_lodbias.value);
  }

  // The border fallbacks rewrite the flags, so later calls see the result. Without border-clamp
  // support a border becomes TF_CLAMP. On a cube map without seamless support the border is simply
  // dropped, so the texture falls through to GL_REPEAT.
  if ((tex->flags & TF_BORDER) != 0 && !GL_Support(GL_CLAMP_TEXBORDER_EXT)) {
    tex->flags = static_cast<texFlags_t>((tex->flags & ~TF_BORDER) | TF_CLAMP);
  } else if ((tex->flags & TF_BORDER) != 0 && tex->target == GL_TEXTURE_CUBE_MAP &&
             !GL_Support(GL_ARB_SEAMLESS_CUBEMAP)) {
    tex->flags = static_cast<texFlags_t>(tex->flags & ~TF_BORDER);
  }

  if ((tex->flags & TF_BORDER) != 0) {
    static const GLfloat border[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GL_ApplyWrap(tex, GL_CLAMP_TO_BORDER);
    pglTexParameterfv(tex->target, GL_TEXTURE_BORDER_COLOR, border);
  } else if ((tex->flags & TF_CLAMP) != 0) {
    GL_ApplyWrap(tex, GL_Support(GL_CLAMPTOEDGE_EXT) ? GL_CLAMP_TO_EDGE : GL_CLAMP);
  } else {
    GL_ApplyWrap(tex, GL_REPEAT);
  }
}

// Only the state the four settings drive is re-sent: anisotropy, LOD bias and filters. Wrap and
// compare modes stay as they are. A record whose texnum is 0 has no GL object and is skipped.
void GL_UpdateTextureParams(int texnum) {
  gl_texture_t *tex = R_GetTexture(static_cast<unsigned int>(texnum));
  if (tex->texnum == 0) return;

  if (GL_Support(GL_ANISOTROPY_EXT) && tex->numMips >= 2 && (tex->flags & (TF_DEPTHMAP | TF_ALPHACONTRAST)) == 0)
    pglTexParameterf(tex->target, GL_TEXTURE_MAX_ANISOTROPY_EXT, gl_texture_anisotropy.value);
  if (GL_Support(GL_TEXTURE_LOD_BIAS) && tex->numMips >= 2 && (tex->flags & TF_DEPTHMAP) == 0)
    pglTexParameterf(tex->target, GL_TEXTURE_LOD_BIAS_EXT, gl_texture_lodbias.value);

  GL_ApplyFilters(tex);
}

void R_SetTextureParameters(void) {
  if (GL_Support(GL_ANISOTROPY_EXT)) {
    // Anisotropy is clamped to [1, max] and LOD bias to [-max, max]. For example, a maximum
    // anisotropy of 16 and a user value of 32 store 16.
    if (gl_texture_anisotropy.value > glConfig.max_texture_anisotropy)
      gEngfuncs.Cvar_SetValue("gl_anisotropy", glConfig.max_texture_anisotropy);
    else if (gl_texture_anisotropy.value < 1.0f)
      gEngfuncs.Cvar_SetValue("gl_anisotropy", 1.0f);
  }

  if (GL_Support(GL_TEXTURE_LOD_BIAS)) {
    if (gl_texture_lodbias.value < -glConfig.max_texture_lod_bias)
      gEngfuncs.Cvar_SetValue("gl_texture_lodbias", -glConfig.max_texture_lod_bias);
    else if (gl_texture_lodbias.value > glConfig.max_texture_lod_bias)
      gEngfuncs.Cvar_SetValue("gl_texture_lodbias", glConfig.max_texture_lod_bias);
  }

  // Clearing the change marks after the clamps counts this pass as applied, so the check at frame
  // start does not run it again.
  gl_texture_nearest.flags &= ~FCVAR_CHANGED;
  gl_lightmap_nearest.flags &= ~FCVAR_CHANGED;
  gl_texture_anisotropy.flags &= ~FCVAR_CHANGED;
  gl_texture_lodbias.flags &= ~FCVAR_CHANGED;

  for (int i = 0; i < gl_numTextures; ++i) {
    if (gl_textures[i].texnum == 0) continue;
    // Texture parameters apply to the bound object, so each used slot is bound on unit 0 before
    // its update. The loop index serves as the texnum passed on.
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(i));
    GL_UpdateTextureParams(i);
  }
}
