// 2D drawing: the switch between 3D and 2D state (with the hand-over of a scaled or
// multisampled view to the screen target, and screen rotation), the engine's 2D offset,
// textured screen rectangles, and raw frames (cinematics) written into a texture.
#include "glrender/gl_rtarget.h"
#include "glrender/gl_texture.h"
#include "glrender/gl2_shim/gl2_shim.h"
#include "glrender/r_entries.h"

namespace {

// A row-major renderer matrix into the current GL matrix, which is column-major.
void GL_LoadRowMajor(const matrix4x4 m) {
  // GL reads element (row, column) at column * 4 + row, so m[0][3], the x translation of a
  // row-major matrix, lands in out[12], where GL looks for it.
  GLfloat out[16];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) out[column * 4 + row] = m[row][column];
  }
  pglLoadMatrixf(out);
}

// Leaves the matrix mode at GL_MODELVIEW, which later matrix calls inherit.
void GL_LoadTranslation2D(float x, float y) {
  matrix4x4 m;
  Matrix4x4_LoadIdentity(m);
  Matrix4x4_ConcatTranslate(m, x, y, 0.0f);
  pglMatrixMode(GL_MODELVIEW);
  GL_LoadRowMajor(m);
}

bool GL_MultisampleWanted() { return glConfig.max_multisamples > 1; }

// The largest power of two not above value: 300 gives 256, and anything below 2 gives 1.
int GL_RoundDownPOT(int value) {
  int pot = 1;
  while (pot * 2 <= value) pot *= 2;
  return pot;
}

// The smallest power of two not below value: 300 gives 512, and anything up to 1 gives 1.
int GL_RoundUpPOT(int value) {
  int pot = 1;
  while (pot < value) pot *= 2;
  return pot;
}

}  // namespace

void R_Set2DMode(qboolean enable) {
  if (enable) {
    // A second call while already in 2D does nothing, so the blit and state changes happen once
    // per stretch.
    if (glState.in2DMode) return;

    int originX = tr.offset_x, originY = tr.offset_y;
    // The off-screen scene is blitted to the screen first; 2D then draws into the screen target
    // from its corner, not at the renderer's offset.
    if (GL_RenderTargetsActive()) {
      if (glState.sceneTargetDrawn) GL_BlitSceneToScreen();
      GL_BindScreenTarget();
      originX = originY = 0;
    }

    const float W = gpGlobals != nullptr ? static_cast<float>(gpGlobals->width) : 0.0f;
    const float H = gpGlobals != nullptr ? static_cast<float>(gpGlobals->height) : 0.0f;
    matrix4x4 projection;
    // Rotated screens get a viewport with width and height swapped; the ortho projection spans H
    // by W, and the rotation plus translation carry the W by H drawing space into it.
    if (tr.rotation == REF_ROTATE_CW) {
      pglViewport(originX, originY, static_cast<GLsizei>(H), static_cast<GLsizei>(W));
      Matrix4x4_CreateOrtho(projection, 0.0f, H, W, 0.0f, -99999.0f, 99999.0f);
      Matrix4x4_ConcatRotate(projection, 90.0f, 0.0f, 0.0f, 1.0f);
      Matrix4x4_ConcatTranslate(projection, 0.0f, -H, 0.0f);
    } else if (tr.rotation == REF_ROTATE_CCW) {
      pglViewport(originX, originY, static_cast<GLsizei>(H), static_cast<GLsizei>(W));
      Matrix4x4_CreateOrtho(projection, 0.0f, H, W, 0.0f, -99999.0f, 99999.0f);
      Matrix4x4_ConcatRotate(projection, -90.0f, 0.0f, 0.0f, 1.0f);
      Matrix4x4_ConcatTranslate(projection, -W, 0.0f, 0.0f);
    } else {
      pglViewport(originX, originY, static_cast<GLsizei>(W), static_cast<GLsizei>(H));
      Matrix4x4_CreateOrtho(projection, 0.0f, W, H, 0.0f, -99999.0f, 99999.0f);
    }

    pglMatrixMode(GL_PROJECTION);
    GL_LoadRowMajor(projection);
    GL_LoadTranslation2D(glState.offset2D[0], glState.offset2D[1]);

    // faceCull is kept in step with the GL so that later culling changes compare against what is
    // really set.
    pglDisable(GL_CULL_FACE);
    glState.faceCull = 0;
    pglDepthMask(GL_FALSE);
    pglDisable(GL_DEPTH_TEST);
    pglDisable(GL_FOG);
    pglEnable(GL_ALPHA_TEST);
    pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // Multisampling is switched off only when it is available and in use.
    if (GL_MultisampleWanted() && gl_msaa.value != 0.0f) pglDisable(GL_MULTISAMPLE);

    glState.in2DMode = true;
    // Batching goes on last, so the blend and depth changes above reach the GL at once instead of
    // waiting for a draw.
    GL2_SetBatching(true);
    RI.currententity = nullptr;
    RI.currentmodel = nullptr;
    return;
  }

  // Turning batching off draws what waits while the screen target is still bound, before the scene
  // target takes over.
  GL2_SetBatching(false);
  if (GL_RenderTargetsActive()) GL_BindSceneTarget();

  pglDepthMask(GL_TRUE);
  pglEnable(GL_DEPTH_TEST);
  // Fog returns only when the cvar allows it and the view has fog of either kind.
  if (gl_fog.value != 0.0f && (RI.fogEnabled || RI.fogCustom)) pglEnable(GL_FOG);

  glState.in2DMode = false;
  pglMatrixMode(GL_PROJECTION);
  GL_LoadRowMajor(RI.projectionMatrix);
  pglMatrixMode(GL_MODELVIEW);
  GL_LoadRowMajor(RI.worldviewMatrix);

  // Multisampling follows gl_msaa whenever the hardware has it.
  if (GL_MultisampleWanted()) {
    if (gl_msaa.value != 0.0f)
      pglEnable(GL_MULTISAMPLE);
    else
      pglDisable(GL_MULTISAMPLE);
  }

  pglEnable(GL_CULL_FACE);
  pglCullFace(GL_FRONT);
  glState.faceCull = GL_FRONT;
}

void R_Set2DOffset(float x, float y) {
  glState.offset2D[0] = x;
  glState.offset2D[1] = y;
  // Outside 2D mode the offset waits for the next R_Set2DMode(true), which loads it.
  if (glState.in2DMode) GL_LoadTranslation2D(x, y);
}

void R_DrawStretchPic(float x, float y, float w, float h, float s1, float t1, float s2, float t2, int texnum) {
  // One quad from top-left, clockwise in screen space; (s1, t1) maps to the top-left corner and
  // (s2, t2) to the bottom-right. While 2D batching is on, consecutive quads under the same state
  // share one draw.
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(texnum));

  pglBegin(GL_QUADS);
  pglTexCoord2f(s1, t1);
  pglVertex2f(x, y);
  pglTexCoord2f(s2, t1);
  pglVertex2f(x + w, y);
  pglTexCoord2f(s2, t2);
  pglVertex2f(x + w, y + h);
  pglTexCoord2f(s1, t2);
  pglVertex2f(x, y + h);
  pglEnd();
}

void GL_UpdateTexture(int texnum, int cols, int rows, int width, int height, const byte *buffer, pixformat_t kind) {
  // Accepted kinds run from PF_RGBA_32 through PF_LUMINANCE.
  if (kind < PF_RGBA_32 || kind > PF_LUMINANCE) {
    gEngfuncs.Con_DPrintf("^1Error: ^7%s: unsupported pixel format %i\n", "GL_UpdateTexture", kind);
    return;
  }
  if (buffer == nullptr || cols < 1 || rows < 1) return;

  // Without NPOT support the width rounds down and the height up: a 320 by 200 frame becomes 256
  // by 256.
  if (!GL_Support(GL_ARB_TEXTURE_NPOT_EXT)) {
    width = width < 2 ? 1 : GL_RoundDownPOT(width);
    height = GL_RoundUpPOT(height);
  }
  if (width < 1 || height < 1) return;

  // The resampler's column tables end at MAX_RESAMPLE_WIDTH: a wider frame is dropped
  // before any resampling, with the same line as a frame over the hardware limit.
  const bool resample = cols != width || rows != height;
  if (width > glConfig.max_2d_texture_size || (resample && width > MAX_RESAMPLE_WIDTH)) {
    gEngfuncs.Host_Error("%s: size %i exceeds hardware limits\n", "GL_UpdateTexture", width);
    return;
  }
  if (height > glConfig.max_2d_texture_size) {
    gEngfuncs.Host_Error("%s: size %i exceeds hardware limits\n", "GL_UpdateTexture", height);
    return;
  }

  const byte *data = buffer;
  pixformat_t dataKind = kind;
  // Resampling happens whenever the frame's size differs from the texture size it is written into.
  if (resample) {
    // The resampler reads 4-byte texels: other layouts become RGBA first.
    const byte *rgba = GL_MakeRGBAWorkCopy(buffer, kind, cols, rows, 1);
    data = rgba != nullptr ? GL_ResampleTexture(rgba, cols, rows, width, height, false) : nullptr;
    if (data == nullptr) return;
    dataKind = PF_RGBA_32;
  }

  gl_texture_t *tex = R_GetTexture(static_cast<unsigned int>(texnum));
  // A texture with no GL name has nothing to write into.
  if (tex->texnum == 0) return;
  GL_Bind(GL_KEEP_UNIT, static_cast<unsigned int>(texnum));

  // The storage keeps its own format; the frame is brought into it.
  GLenum format = GL_UnsizedFormat(tex->format);
  // A texture with no recorded format is treated as RGBA.
  if (tex->format == 0) format = GL_RGBA;
  const bool keepAlpha = (tex->flags & TF_HAS_ALPHA) != 0;
  // The data goes up unchanged only when its layout already matches the storage; RGBA data into
  // RGBA storage that drops alpha is converted so that alpha is not kept.
  const bool direct = (dataKind == PF_RGBA_32 && format == GL_RGBA && keepAlpha) ||
                      (dataKind == PF_RGB_24 && format == GL_RGB) ||
                      (dataKind == PF_LUMINANCE && format == GL_LUMINANCE);
  const byte *pixels = direct ? data : GL_ConvertPixels(data, dataKind, width, height, format, keepAlpha);
  if (pixels == nullptr) return;

  pglPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Same size: the existing storage is overwritten; otherwise it is reallocated and the new size
  // and format recorded.
  if (tex->width == width && tex->height == height) {
    pglTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
  } else {
    tex->width = static_cast<uint16_t>(width);
    tex->height = static_cast<uint16_t>(height);
    tex->format = static_cast<GLint>(format);
    pglTexImage2D(GL_TEXTURE_2D, 0, tex->format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  }

  // Texture parameters are applied again only while the GL context is up.
  if (glw_state.initialized) GL_ApplyTextureParams(tex);
}
