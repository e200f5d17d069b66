// Render targets: the off-screen scene, msaa and screen framebuffers kept in tr.targets,
// their creation and release, the per-frame check and the copies between them.
#pragma once

#include "glrender/r_local.h"

void GL_FreeRenderTarget(gl_rendertarget_t *target);
// flags: 0x1 colour texture instead of a renderbuffer, 0x2 depth-stencil renderbuffer.
qboolean GL_CreateRenderTarget(gl_rendertarget_t *target, const char *name, int width, int height, int samples,
                               int flags);
qboolean GL_RenderTargetsActive(void);
void GL_BindSceneTarget(void);
void GL_BindScreenTarget(void);
void GL_BindWindowTarget(void);
void GL_GetSceneTargetSize(int *width, int *height);
void GL_GetWindowSize(int *width, int *height);
// Resolves the msaa target into the scene target, then copies source into destination;
// only while a 3D view waits in the scene target.
void GL_BlitTarget(const gl_rendertarget_t *source, const gl_rendertarget_t *destination, GLenum filter);
// The scene target into the screen target with the filter gl_fbo_nearest asks for.
void GL_BlitSceneToScreen(void);
void GL_DrawTargetQuad(const gl_rendertarget_t *target, int x, int y, int width, int height, GLenum filter);
void GL_DrawTargetQuad(const gl_rendertarget_t *target, int x, int y, int width, int height);  // nearest
