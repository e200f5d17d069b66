// The GL state backend. It remembers per texture unit what is bound and enabled, so that
// the drawing code can ask for a state as often as it likes and the GL hears of it once.
// It is right only while the renderer's own calls (and the client library's, through the
// render interface) are the only ones that change these states.
#include "glrender/gl_state.h"

#include "glrender/gl_render_modes.h"
#include "glrender/gl_texture.h"

glstate_t glState;

namespace {

// Texture-coordinate sets the active unit may use.
int GL_TexCoordUnit() {
  const int unit = glState.activeTMU < glConfig.max_texture_coords ? glState.activeTMU : glConfig.max_texture_coords;
  if (unit < 0) return 0;
  return unit < MAX_TEXTURE_UNITS ? unit : MAX_TEXTURE_UNITS - 1;
}

// The enable cap of a texture target: array textures sample as 2D.
GLenum GL_EnableTarget(GLenum target) { return target == GL_TEXTURE_2D_ARRAY ? GL_TEXTURE_2D : target; }

void GL_TexCoordModeOff(int mode) {
  if (mode == 1)
    pglDisableClientState(GL_TEXTURE_COORD_ARRAY);
  else if (mode == 2)
    pglDisable(GL_TEXTURE_CUBE_MAP);
}

void GL_TexCoordModeOn(int mode) {
  if (mode == 1)
    pglEnableClientState(GL_TEXTURE_COORD_ARRAY);
  else if (mode == 2)
    pglEnable(GL_TEXTURE_CUBE_MAP);
}

int GL_TexGenBit(unsigned int coord) {
  switch (coord) {
    case GL_S:
      return 1;
    case GL_T:
      return 2;
    case GL_R:
      return 4;
    case GL_Q:
      return 8;
    default:
      return 0;
  }
}

GLenum GL_TexGenCap(unsigned int coord) {
  switch (coord) {
    case GL_S:
      return GL_TEXTURE_GEN_S;
    case GL_T:
      return GL_TEXTURE_GEN_T;
    case GL_R:
      return GL_TEXTURE_GEN_R;
    default:
      return GL_TEXTURE_GEN_Q;
  }
}

// Fixed-function texture-coordinate generation exists only on desktop GL.
bool GL_HasTexGen() {
  return pglTexGeni != nullptr && (glConfig.context == CONTEXT_TYPE_GL || glConfig.context == CONTEXT_TYPE_GL_CORE);
}

}  // namespace

void GL_SelectTexture(int tmu) {
  if (!GL_Support(GL_ARB_MULTITEXTURE) || tmu < 0) return;
  if (tmu >= GL_MaxTextureUnits()) {
    gEngfuncs.Con_Reportf("^1Error: ^7%s: bad tmu state %i\n", "GL_SelectTexture", tmu);
    return;
  }
  if (tmu == glState.activeTMU) return;

  glState.activeTMU = tmu;
  const GLenum unit = GL_TEXTURE0 + static_cast<GLenum>(tmu);
  if (pglActiveTextureARB != nullptr) {
    pglActiveTextureARB(unit);
    if (tmu < glConfig.max_texture_coords && pglClientActiveTextureARB != nullptr) pglClientActiveTextureARB(unit);
  }
}

void GL_Bind(int tmu, unsigned int texnum) {
  if (texnum == 0 || texnum >= MAX_TEXTURES) {
    if (texnum != 0) gEngfuncs.Con_DPrintf("^1Error: ^7%s: invalid texturenum %d\n", "GL_Bind", texnum);
    texnum = static_cast<unsigned int>(tr.defaultTexture);
  }

  if (tmu != GL_KEEP_UNIT) {
    GL_SelectTexture(tmu);
    // A unit that could not be selected (out of range, or no multitexture) gets nothing:
    // binding on whatever unit is active would leave the cache describing another one.
    if (glState.activeTMU != tmu) return;
  }
  tmu = glState.activeTMU;
  if (tmu < 0 || tmu >= MAX_TEXTURE_UNITS) return;

  const gl_texture_t *texture = R_GetTexture(texnum);
  if (texture == nullptr) return;

  // A record no upload has decided yet (slot 0 among them) counts as a flat texture, so
  // that no call ever names target 0.
  const GLenum bind_target = texture->target != 0 ? texture->target : GL_TEXTURE_2D;
  const GLenum target = GL_EnableTarget(bind_target);
  if (glState.currentTextureTargets[tmu] != target) {
    if (glState.currentTextureTargets[tmu] != 0 && tmu < glConfig.max_texture_units)
      pglDisable(glState.currentTextureTargets[tmu]);
    glState.currentTextureTargets[tmu] = target;
    if (tmu < glConfig.max_texture_units) pglEnable(target);
  }

  if (glState.currentTextures[tmu] == static_cast<GLint>(texture->texnum)) return;
  pglBindTexture(bind_target, texture->texnum);
  glState.currentTextures[tmu] = static_cast<GLint>(texture->texnum);
  glState.currentTexturesIndex[tmu] = static_cast<GLint>(texnum);
}

void GL_TextureTarget(unsigned int target) {
  const int unit = glState.activeTMU;
  if (unit < 0 || unit >= GL_MaxTextureUnits()) {
    gEngfuncs.Con_Reportf("^1Error: ^7%s: bad tmu state %i\n", "GL_TextureTarget", unit);
    return;
  }
  if (glState.currentTextureTargets[unit] == target) return;
  if (glState.currentTextureTargets[unit] != 0 && unit < glConfig.max_texture_units)
    pglDisable(glState.currentTextureTargets[unit]);
  glState.currentTextureTargets[unit] = target;
  if (target != 0 && unit < glConfig.max_texture_units) pglEnable(target);
}

void GL_SetTexCoordArrayMode(unsigned int mode) {
  const int unit = GL_TexCoordUnit();
  const int wanted = mode == GL_TEXTURE_COORD_ARRAY ? 1 : mode == GL_TEXTURE_CUBE_MAP ? 2 : 0;
  if (glState.texCoordArrayMode[unit] == wanted) return;
  GL_TexCoordModeOff(glState.texCoordArrayMode[unit]);
  GL_TexCoordModeOn(wanted);
  glState.texCoordArrayMode[unit] = wanted;
}

void GL_TexGen(unsigned int coord, unsigned int mode) {
  const int bit = GL_TexGenBit(coord);
  if (bit == 0) return;
  const int unit = GL_TexCoordUnit();
  if (mode != 0) {
    // ES has no coordinate generation: a client's request for it is dropped, and nothing
    // is recorded that would later be switched off.
    if (!GL_HasTexGen()) return;
    if ((glState.genSTEnabled[unit] & bit) == 0) {
      pglEnable(GL_TexGenCap(coord));
      glState.genSTEnabled[unit] |= bit;
    }
    pglTexGeni(coord, GL_TEXTURE_GEN_MODE, static_cast<GLint>(mode));
  } else if ((glState.genSTEnabled[unit] & bit) != 0) {
    pglDisable(GL_TexGenCap(coord));
    glState.genSTEnabled[unit] &= ~bit;
  }
}

void GL_LoadTexMatrixExt(const float *matrix) {
  Assert(matrix != nullptr);
  if (matrix == nullptr) return;
  pglMatrixMode(GL_TEXTURE);
  pglLoadMatrixf(matrix);
  glState.texIdentityMatrix[glState.activeTMU] = GL_FALSE;
}

void GL_LoadIdentityTexMatrix(void) {
  if (glState.texIdentityMatrix[glState.activeTMU]) return;
  pglMatrixMode(GL_TEXTURE);
  pglLoadIdentity();
  glState.texIdentityMatrix[glState.activeTMU] = GL_TRUE;
}

void GL_LoadMatrix(const matrix4x4 source) {
  GLfloat dest[16];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) dest[column * 4 + row] = source[row][column];
  }
  pglLoadMatrixf(dest);
}

void GL_CleanUpTextureUnits(int last) {
  if (last < 0) last = 0;
  for (int i = glState.activeTMU; i >= last; --i) {
    if (i >= MAX_TEXTURE_UNITS) continue;
    if (glState.currentTextureTargets[i] != 0) {
      pglDisable(glState.currentTextureTargets[i]);
      glState.currentTextureTargets[i] = 0;
      glState.currentTextures[i] = -1;
      glState.currentTexturesIndex[i] = 0;
    }

    const int unit = GL_TexCoordUnit();
    if (glState.texCoordArrayMode[unit] != 0) {
      GL_TexCoordModeOff(glState.texCoordArrayMode[unit]);
      glState.texCoordArrayMode[unit] = 0;
    }

    if (!glState.texIdentityMatrix[glState.activeTMU]) {
      pglMatrixMode(GL_TEXTURE);
      pglLoadIdentity();
      glState.texIdentityMatrix[glState.activeTMU] = GL_TRUE;
    }

    GL_TexGen(GL_S, 0);
    GL_TexGen(GL_T, 0);
    GL_TexGen(GL_R, 0);
    GL_TexGen(GL_Q, 0);

    GL_SelectTexture(i - 1);
  }
}

void GL_SetRenderMode(int mode) { GL_EnterRenderMode(ModeDrawer::kBackend, mode); }

void GL_Cull(GLenum cull) {
  if (cull == 0) {
    pglDisable(GL_CULL_FACE);
    glState.faceCull = 0;
    return;
  }
  pglEnable(GL_CULL_FACE);
  pglCullFace(cull);
  glState.faceCull = static_cast<int>(cull);
}

void GL_DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const GLvoid *indices) {
  if (pglDrawRangeElements != nullptr)
    pglDrawRangeElements(mode, start, end, count, type, indices);
  else
    pglDrawElements(mode, count, type, indices);
}

void GL_PushPolygonOffset(float factor, float units) {
  if (glState.num_polyoffsets >= 2) {
    gEngfuncs.Con_Reportf("%s: overflow\n", "GL_PushPolygonOffset");
    return;
  }
  if (glState.num_polyoffsets == 0) pglEnable(GL_POLYGON_OFFSET_FILL);
  pglPolygonOffset(factor, units);
  glState.polyoffset_state[glState.num_polyoffsets].factor = factor;
  glState.polyoffset_state[glState.num_polyoffsets].units = units;
  ++glState.num_polyoffsets;
}

void GL_PopPolygonOffset(void) {
  if (glState.num_polyoffsets <= 0) {
    gEngfuncs.Con_Reportf("%s: underflow\n", "GL_PopPolygonOffset");
    return;
  }
  --glState.num_polyoffsets;
  if (glState.num_polyoffsets == 0) {
    pglDisable(GL_POLYGON_OFFSET_FILL);
    return;
  }
  const gl_polyoffset_t &top = glState.polyoffset_state[glState.num_polyoffsets - 1];
  pglPolygonOffset(top.factor, top.units);
}
