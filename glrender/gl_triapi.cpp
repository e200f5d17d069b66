// The triangle interface: the immediate-mode geometry of the client library and the
// engine (HUD effects, beams, view-model effects), with the render mode, colour,
// culling, custom fog and a few queries. The scene code draws sprites, beams and
// tracers through the same calls.
#include "glrender/gl_triapi.h"

#include "glrender/gl_render_modes.h"
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "public/float_to_int.h"

// The last render mode and colour given through this interface: TriColor4f picks its colour
// formula by renderMode, and TriBrightness rescales triRGBA, so brightness always works from the
// most recent TriColor4f.
tri_state_t ds;

void TriRenderMode(int mode) {
  // Stored before the drawer is entered, so the next TriColor4f sees the new mode.
  ds.renderMode = mode;
  GL_EnterRenderMode(ModeDrawer::kTriangles, mode);
}

void TriBegin(int primitiveCode) {
  GLenum primitive;
  switch (primitiveCode) {
    case TRI_TRIANGLES:
      primitive = GL_TRIANGLES;
      break;
    case TRI_TRIANGLE_FAN:
      primitive = GL_TRIANGLE_FAN;
      break;
    case TRI_QUADS:
      primitive = GL_QUADS;
      break;
    case TRI_LINES:
      primitive = GL_LINES;
      break;
    case TRI_TRIANGLE_STRIP:
      primitive = GL_TRIANGLE_STRIP;
      break;
    case TRI_QUAD_STRIP:
      primitive = GL_QUAD_STRIP;
      break;
    case TRI_POINTS:
      primitive = GL_POINTS;
      break;
    case TRI_POLYGON:
    // Unknown codes draw as GL_POLYGON.
    default:
      primitive = GL_POLYGON;
      break;
  }
  pglBegin(primitive);
}

void TriEnd(void) { pglEnd(); }

void _TriColor4f(float r, float g, float b, float a) { pglColor4f(r, g, b, a); }

void _TriColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a) { pglColor4ub(r, g, b, a); }

void TriColor4f(float r, float g, float b, float a) {
  // Alpha is sent as 1 in both branches. Here each channel is cut to 256 steps (0.5 gives
  // 127/255), and the mask wraps values above 1, so 1.1 gives 25/255.
  if (ds.renderMode == kRenderTransAlpha) {
    auto quantise = [](float x) {
      return static_cast<float>(static_cast<unsigned int>(Q_TruncateToInt(x * 255.9f)) & 0xFFu) / 255.0f;
    };
    pglColor4f(quantise(r), quantise(g), quantise(b), 1.0f);
  } else {
    // Premultiplied by alpha: r 1 with a 0.5 sends 0.5.
    pglColor4f(r * a, g * a, b * a, 1.0f);
  }
  ds.triRGBA[0] = r;
  ds.triRGBA[1] = g;
  ds.triRGBA[2] = b;
  ds.triRGBA[3] = a;
}

void TriBrightness(float brightness) {
  // Premultiplies whatever the render mode: colour (1, 1, 1, 0.5) at brightness 0.5 sends 0.25 per
  // channel.
  const float scale = brightness * ds.triRGBA[3];
  pglColor4f(scale * ds.triRGBA[0], scale * ds.triRGBA[1], scale * ds.triRGBA[2], 1.0f);
}

bool TriSpriteTexture(model_t *model, int frame) {
  if (model == nullptr || model->type != mod_sprite || model->cache.data == nullptr) return false;

  const mspriteframe_t *picture = gEngfuncs.R_GetSpriteFrame(model, frame, 0.0f);
  if (picture == nullptr || picture->gl_texturenum == 0) return false;

  // A number the texture table cannot hold still draws, with the default picture.
  int texnum = picture->gl_texturenum;
  if (texnum < 1 || texnum >= MAX_TEXTURES) texnum = tr.defaultTexture;
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(texnum));
  return true;
}

void TriTexCoord2f(float u, float v) { pglTexCoord2f(u, v); }

void TriVertex3fv(float *worldPnt) {
  // A null point emits no vertex, leaving the primitive one short.
  if (worldPnt != nullptr) pglVertex3fv(worldPnt);
}

void TriVertex3f(float x, float y, float z) { pglVertex3f(x, y, z); }

void TriCullFace(TRICULLSTYLE style) {
  // Only TRI_FRONT culls; every other style turns culling off.
  if (style == TRI_FRONT) {
    pglEnable(GL_CULL_FACE);
    pglCullFace(GL_FRONT);
    glState.faceCull = GL_FRONT;
  } else {
    pglDisable(GL_CULL_FACE);
    glState.faceCull = 0;
  }
}

void TriFog(float *flFogColor, float flStart, float flEnd, int bOn) {
  // With map fog on, or the gl_fog cvar at 0, the call changes nothing.
  if (RI.fogEnabled || gl_fog.value == 0.0f) return;

  RI.fogCustom = bOn ? true : false;
  // An empty or reversed range turns fog off whatever bOn says.
  if (flStart >= flEnd) {
    RI.fogCustom = false;
    glState.isFogEnabled = false;
    pglDisable(GL_FOG);
    return;
  }

  if (bOn)
    pglEnable(GL_FOG);
  else
    pglDisable(GL_FOG);

  // The colour comes in 0..255; a null pointer keeps the previous one.
  if (flFogColor != nullptr) {
    RI.fogColor[0] = flFogColor[0] / 255.0f;
    RI.fogColor[1] = flFogColor[1] / 255.0f;
    RI.fogColor[2] = flFogColor[2] / 255.0f;
  }
  RI.fogColor[3] = 1.0f;
  RI.fogStart = flStart;
  RI.fogEnd = flEnd;

  // A density set by TriFogParams before this call picks exponential fog; otherwise linear fog
  // also forces fogSkybox on.
  if (RI.fogDensity > 0.0f) {
    pglFogi(GL_FOG_MODE, GL_EXP);
    pglFogf(GL_FOG_DENSITY, RI.fogDensity);
  } else {
    pglFogi(GL_FOG_MODE, GL_LINEAR);
    RI.fogSkybox = true;
  }

  pglFogfv(GL_FOG_COLOR, RI.fogColor);
  pglFogf(GL_FOG_START, RI.fogStart);
  pglFogf(GL_FOG_END, RI.fogEnd);
  pglHint(GL_FOG_HINT, GL_NICEST);
}

void TriFogParams(float flDensity, int iFogSkybox) {
  // Only stores; the values take effect at the next TriFog.
  RI.fogDensity = flDensity;
  RI.fogSkybox = iFogSkybox ? true : false;
}

void TriGetMatrix(const int pname, float *matrix) {
  // matrix must hold every float pname returns, 16 for a matrix.
  if (matrix != nullptr) pglGetFloatv(static_cast<GLenum>(pname), matrix);
}

// Projects with rows 0, 1 and 3 of the world-view-projection matrix. Under w 0.001 the point is
// flagged behind and x, y stay undivided. A null world reuses screen's first two values as
// normalised coordinates.
int TriWorldToScreen(const float *world, float *screen) {
  const matrix4x4 &m = RI.worldviewProjectionMatrix;
  int behind = 0;
  float x = 0.0f, y = 0.0f;
  if (world == nullptr) {
    behind = 1;
    x = screen[0];
    y = screen[1];
  } else {
    x = m[0][0] * world[0] + m[0][1] * world[1] + m[0][2] * world[2] + m[0][3];
    y = m[1][0] * world[0] + m[1][1] * world[1] + m[1][2] * world[2] + m[1][3];
    const float w = m[3][0] * world[0] + m[3][1] * world[1] + m[3][2] * world[2] + m[3][3];
    if (w < 0.001f) {
      behind = 1;
    } else {
      x /= w;
      y /= w;
    }
  }
  // Normalised -1..1 maps to 0..viewport size, y flipped, relative to the viewport's corner: x 0
  // gives half the width, y 1 gives 0.
  screen[0] = RI.rvp.viewport[2] * (0.5f * x + 0.5f);
  screen[1] = RI.rvp.viewport[3] * (0.5f - 0.5f * y);
  screen[2] = 0.0f;
  return behind;
}
