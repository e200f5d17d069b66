// Render targets: the 3D scene may be drawn at a fraction or multiple of the window size
// (r_scene_scale), optionally multisampled, while the HUD stays at window size. The
// scene (or msaa) target takes the view, the window-sized screen target takes the scaled
// scene and all 2D drawing, and frame end copies the screen target to the window.
#include <cmath>

#include "glrender/gl_rtarget.h"
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"

namespace {

// Flags for GL_CreateRenderTarget. RT_COLOR_TEXTURE puts the colour in a sampleable texture
// instead of a renderbuffer; RT_DEPTH adds a combined depth-stencil renderbuffer.
enum { RT_COLOR_TEXTURE = 0x1, RT_DEPTH = 0x2 };

bool GL_HasFramebuffers() { return GL_Support(GL_FRAMEBUFFER_OBJECT_EXT); }

// Both sizes read 0 when gpGlobals is null.
void GL_WindowSize(int *width, int *height) {
  *width = gpGlobals != nullptr ? gpGlobals->width : 0;
  *height = gpGlobals != nullptr ? gpGlobals->height : 0;
}

// Rounds halves away from zero, at least 1.
int GL_ScaledSize(int size, float scale) {
  // For example, 1920 at 0.5 gives 960, and 1 at 0.1 rounds to 0 and is raised to 1, so a target
  // is never zero-sized.
  const int scaled = static_cast<int>(std::lround(static_cast<double>(size) * scale));
  return scaled < 1 ? 1 : scaled;
}

}  // namespace

// GL objects are deleted only while the window is initialised and the delete entry points exist.
// The colour texture goes through GL_DeleteTexture only when its slot index is in range and in
// use; an unnamed one is reported instead of freed. The target is zeroed in every case, so a
// second call does nothing.
void GL_FreeRenderTarget(gl_rendertarget_t *target) {
  if (target == nullptr) return;
  if (glw_state.initialized) {
    if (target->fbo != 0 && pglDeleteFramebuffers != nullptr) pglDeleteFramebuffers(1, &target->fbo);
    if (target->color != 0 && pglDeleteRenderbuffers != nullptr) pglDeleteRenderbuffers(1, &target->color);
    if (target->depth != 0 && pglDeleteRenderbuffers != nullptr) pglDeleteRenderbuffers(1, &target->depth);
  }
  if (target->texnum > 0 && target->texnum < MAX_TEXTURES) {
    gl_texture_t *tex = &gl_textures[target->texnum];
    if (tex->texnum != 0) {
      if (tex->name[0] == '\0')
        gEngfuncs.Con_Printf("^1Error: ^7%s: trying to free unnamed texture with texnum %i\n", "GL_DeleteTexture",
                             tex->texnum);
      else
        GL_DeleteTexture(tex);
    }
  }
  *target = gl_rendertarget_t{};
}

void GL_FreeRenderTargets(void) {
  GL_FreeRenderTarget(&tr.targets.msaa);
  GL_FreeRenderTarget(&tr.targets.scene);
  GL_FreeRenderTarget(&tr.targets.screen);
  // Clearing this makes a following GL_BlitTarget return at once.
  glState.sceneTargetDrawn = false;
}

// Builds one framebuffer: a multisampled colour renderbuffer when samples > 0, otherwise a colour
// texture or a plain renderbuffer, plus an optional depth-stencil renderbuffer. On failure the
// target is freed and left zeroed. On success width, height and samples are recorded and
// framebuffer 0 is bound again.
qboolean GL_CreateRenderTarget(gl_rendertarget_t *target, const char *name, int width, int height, int samples,
                               int flags) {
  static const char *const kFunction = "GL_CreateRenderTarget";
  *target = gl_rendertarget_t{};

  if (samples > 0) {
    // A colour texture cannot be multisampled here, so the request fails before any GL object is
    // made.
    if ((flags & RT_COLOR_TEXTURE) != 0) {
      gEngfuncs.Con_Printf("^1Error: ^7%s: multisampled color textures are not supported yet (%s)\n", kFunction, name);
      return false;
    }
    pglGenFramebuffers(1, &target->fbo);
    pglBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    pglGenRenderbuffers(1, &target->color);
    pglBindRenderbuffer(GL_RENDERBUFFER, target->color);
    pglRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    pglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->color);
  } else {
    pglGenFramebuffers(1, &target->fbo);
    pglBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    if ((flags & RT_COLOR_TEXTURE) != 0) {
      target->texnum = GL_CreateTexture(name, width, height, nullptr,
                                        static_cast<texFlags_t>(TF_NOMIPMAP | TF_CLAMP | TF_HAS_ALPHA));
      const gl_texture_t *tex = target->texnum != 0 ? R_GetTexture(static_cast<unsigned int>(target->texnum)) : nullptr;
      // A missing texture, or one that is not exactly width x height, is refused; the framebuffer
      // is unbound before the target is freed.
      if (tex == nullptr) {
        gEngfuncs.Con_Printf("^1Error: ^7%s: can't create %dx%d color texture for %s\n", kFunction, width, height,
                             name);
      } else if (tex->width != width || tex->height != height) {
        gEngfuncs.Con_Printf("^1Error: ^7%s: for %s got %dx%d texture, expected %dx%d\n", kFunction, name, tex->width,
                             tex->height, width, height);
        tex = nullptr;
      }
      if (tex == nullptr) {
        pglBindFramebuffer(GL_FRAMEBUFFER, 0);
        GL_FreeRenderTarget(target);
        return false;
      }
      pglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->texnum, 0);
    } else {
      pglGenRenderbuffers(1, &target->color);
      pglBindRenderbuffer(GL_RENDERBUFFER, target->color);
      pglRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      pglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->color);
    }
  }

  if ((flags & RT_DEPTH) != 0) {
    pglGenRenderbuffers(1, &target->depth);
    pglBindRenderbuffer(GL_RENDERBUFFER, target->depth);
    if (samples > 0)
      pglRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    else
      pglRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    pglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth);
    // The one depth24-stencil8 renderbuffer is also attached as stencil, but only while stencil is
    // enabled.
    if (glState.stencilEnabled)
      pglFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target->depth);
  }

  // The status is read while the framebuffer is still bound; both bindings are then reset to 0
  // whatever the result.
  const GLenum status = pglCheckFramebufferStatus(GL_FRAMEBUFFER);
  pglBindRenderbuffer(GL_RENDERBUFFER, 0);
  pglBindFramebuffer(GL_FRAMEBUFFER, 0);

  if (status == GL_FRAMEBUFFER_COMPLETE) {
    target->width = width;
    target->height = height;
    target->samples = samples;
    return true;
  }

  gEngfuncs.Con_Printf("^1Error: ^7%s: %s is incomplete (0x%x)\n", kFunction, name, status);
  GL_FreeRenderTarget(target);
  return false;
}

// The screen target exists only after a complete build, so its fbo stands for the whole set.
qboolean GL_RenderTargetsActive(void) { return tr.targets.screen.fbo != 0; }

void GL_BindSceneTarget(void) {
  // Draws into the multisampled target when there is one, which GL_BlitTarget later resolves into
  // the scene target; the flag set here is what lets that blit run.
  const gl_rendertarget_t &target = tr.targets.msaa.fbo != 0 ? tr.targets.msaa : tr.targets.scene;
  pglBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glState.sceneTargetDrawn = true;
}

void GL_BindScreenTarget(void) { pglBindFramebuffer(GL_FRAMEBUFFER, tr.targets.screen.fbo); }

void GL_BindWindowTarget(void) {
  // Without targets the window framebuffer is already bound, so nothing is called.
  if (GL_RenderTargetsActive()) pglBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GL_GetWindowSize(int *width, int *height) { GL_WindowSize(width, height); }

void GL_GetSceneTargetSize(int *width, int *height) {
  if (!GL_RenderTargetsActive()) {
    GL_WindowSize(width, height);
    return;
  }
  // Targets are built with width and height swapped when tr.rotation is odd, and this swaps them
  // back. For a 1920 x 1080 window at rotation 1 and scale 0.5, the scene target is 540 x 960 and
  // this returns 960 x 540.
  const bool rotated = (tr.rotation & 1) != 0;
  *width = rotated ? tr.targets.scene.height : tr.targets.scene.width;
  *height = rotated ? tr.targets.scene.width : tr.targets.scene.height;
}

void GL_CheckRenderTargets(void) {
  float scale = r_scene_scale.value;
  // The negated test also catches NaN, which fails every comparison.
  if (!(scale >= 0.1f)) scale = 0.1f;  // NaN too
  if (scale > 8.0f) scale = 8.0f;

  int width = 0, height = 0;
  GL_WindowSize(&width, &height);
  if ((tr.rotation & 1) != 0) {
    const int swap = width;
    width = height;
    height = swap;
  }

  // A changed cvar clears the failed flag so the new value gets one more try. While it is
  // unchanged, a scale of 1 or missing framebuffer support frees any targets on every call.
  if ((r_scene_scale.flags & FCVAR_CHANGED) != 0) {
    tr.targets.failed = false;
    r_scene_scale.flags &= ~FCVAR_CHANGED;
    if (scale == 1.0f) {
      GL_FreeRenderTargets();
      return;
    }
    if (!GL_HasFramebuffers()) {
      gEngfuncs.Con_Printf("^3Warning: ^7r_scene_scale requires framebuffer objects, which are not supported\n");
      GL_FreeRenderTargets();
      return;
    }
  } else if (scale == 1.0f || !GL_HasFramebuffers()) {
    GL_FreeRenderTargets();
    return;
  }

  const int sceneW = GL_ScaledSize(width, scale);
  const int sceneH = GL_ScaledSize(height, scale);

  int samples = 0;
  // The sample count is the smaller of GL_MAX_SAMPLES and the configured maximum. It stays 0
  // unless gl_msaa is on and blit and multisample framebuffers are both supported.
  if (glConfig.max_multisamples > 1 && gl_msaa.value != 0.0f && GL_Support(GL_FRAMEBUFFER_BLIT_EXT) &&
      GL_Support(GL_FRAMEBUFFER_MULTISAMPLE_EXT)) {
    GLint queried = 0;
    pglGetIntegerv(GL_MAX_SAMPLES, &queried);
    samples = queried < glConfig.max_multisamples ? queried : glConfig.max_multisamples;
  }

  gl_rendertargets_t &targets = tr.targets;
  // With the same sizes and sample count as last time, the targets are kept; only the screen
  // target is bound and the drawn flag is cleared for the new frame.
  if (targets.screen.fbo != 0 && targets.scene.width == sceneW && targets.scene.height == sceneH &&
      targets.screen.width == width && targets.screen.height == height && targets.msaa.samples == samples) {
    GL_BindScreenTarget();
    glState.sceneTargetDrawn = false;
    return;
  }

  GL_FreeRenderTargets();
  // After a failed build nothing is tried again until r_scene_scale changes.
  if (targets.failed) return;

  // If the multisampled target fails, it is dropped and the build goes on without MSAA.
  if (samples > 0 && !GL_CreateRenderTarget(&targets.msaa, "*fbo_msaa", sceneW, sceneH, samples, RT_DEPTH)) {
    gEngfuncs.Con_Printf(
        "^3Warning: ^7r_scene_scale: can't create %dx multisampled render target, continuing without\n", samples);
    samples = 0;
  }
  // When the msaa target exists it carries the depth buffer, so the scene target needs only the
  // colour texture it is resolved into.
  const int sceneFlags = targets.msaa.fbo != 0 ? RT_COLOR_TEXTURE : (RT_COLOR_TEXTURE | RT_DEPTH);

  if (GL_CreateRenderTarget(&targets.scene, "*fbo_scene", sceneW, sceneH, 0, sceneFlags) &&
      GL_CreateRenderTarget(&targets.screen, "*fbo_screen", width, height, 0, RT_COLOR_TEXTURE | RT_DEPTH)) {
    gEngfuncs.Con_Reportf("%s: scene %dx%d (%dx MSAA), screen %dx%d\n", "GL_CheckRenderTargets", sceneW, sceneH,
                          samples, width, height);
    GL_BindScreenTarget();
    return;
  }

  // If either target fails, all are freed and failed is set, so drawing goes straight to the
  // window.
  GL_FreeRenderTargets();
  targets.failed = true;
  gEngfuncs.Con_Printf("^1Error: ^7r_scene_scale: can't create render targets, rendering directly to the window\n");
}

// Draws a target's colour texture as a quad filling the viewport at x, y, width, height. It leaves
// projection, modelview, cull, depth, blend, alpha test, fog and colour as set here and restores
// only the texture environment.
void GL_DrawTargetQuad(const gl_rendertarget_t *target, int x, int y, int width, int height, GLenum filter) {
  if (target == nullptr || target->texnum == 0) {
    gEngfuncs.Con_Printf("^1Error: ^7%s: render target has no color texture\n", "GL_DrawTargetQuad");
    return;
  }

  pglViewport(x, y, width, height);
  pglMatrixMode(GL_PROJECTION);
  pglLoadIdentity();
  // Top-left origin: y 0 is the top of the viewport.
  pglOrtho(0, width, height, 0, -99999, 99999);
  pglMatrixMode(GL_MODELVIEW);
  pglLoadIdentity();

  pglDisable(GL_CULL_FACE);
  // Keeps the cached cull state in step with the disabled cap.
  glState.faceCull = 0;
  pglDisable(GL_DEPTH_TEST);
  pglDepthMask(GL_FALSE);
  pglDisable(GL_BLEND);
  pglDisable(GL_ALPHA_TEST);
  pglDisable(GL_FOG);
  pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);

  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(target->texnum));
  pglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
  pglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
  pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

  const float w = static_cast<float>(width), h = static_cast<float>(height);
  pglBegin(GL_QUADS);
  // The top edge gets t = 1, which flips the texture vertically, since GL stores framebuffer rows
  // from the bottom up.
  pglTexCoord2f(0.0f, 1.0f);
  pglVertex2f(0.0f, 0.0f);
  pglTexCoord2f(1.0f, 1.0f);
  pglVertex2f(w, 0.0f);
  pglTexCoord2f(1.0f, 0.0f);
  pglVertex2f(w, h);
  pglTexCoord2f(0.0f, 0.0f);
  pglVertex2f(0.0f, h);
  pglEnd();

  pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void GL_DrawTargetQuad(const gl_rendertarget_t *target, int x, int y, int width, int height) {
  // Defaults to nearest filtering.
  GL_DrawTargetQuad(target, x, y, width, height, GL_NEAREST);
}

void GL_BlitTarget(const gl_rendertarget_t *source, const gl_rendertarget_t *destination, GLenum filter) {
  // Does nothing unless the scene target was bound since the last blit.
  if (!glState.sceneTargetDrawn) return;

  const gl_rendertargets_t &targets = tr.targets;
  // The multisampled target is resolved into the scene target with nearest filtering, whatever
  // source is passed.
  if (targets.msaa.fbo != 0 && pglBlitFramebuffer != nullptr) {
    pglBindFramebuffer(GL_READ_FRAMEBUFFER, targets.msaa.fbo);
    pglBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.scene.fbo);
    pglBlitFramebuffer(0, 0, targets.msaa.width, targets.msaa.height, 0, 0, targets.scene.width, targets.scene.height,
                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  // A scaled blit when supported; otherwise the source texture is drawn as a quad into the
  // destination, which needs source to have a colour texture.
  if (GL_Support(GL_FRAMEBUFFER_BLIT_EXT) && pglBlitFramebuffer != nullptr) {
    pglBindFramebuffer(GL_READ_FRAMEBUFFER, source->fbo);
    pglBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination->fbo);
    pglBlitFramebuffer(0, 0, source->width, source->height, 0, 0, destination->width, destination->height,
                       GL_COLOR_BUFFER_BIT, filter);
  } else {
    pglBindFramebuffer(GL_FRAMEBUFFER, destination->fbo);
    GL_DrawTargetQuad(source, 0, 0, destination->width, destination->height, filter);
  }

  // Cleared so a second call in the same frame does not copy again.
  glState.sceneTargetDrawn = false;
}

void GL_BlitSceneToScreen(void) {
  // A non-zero gl_fbo_nearest gives blocky scaling; zero gives linear filtering.
  const GLenum filter = gl_fbo_nearest.value != 0.0f ? GL_NEAREST : GL_LINEAR;
  GL_BlitTarget(&tr.targets.scene, &tr.targets.screen, filter);
}
