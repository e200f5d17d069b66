// Frame begin and end: the render targets are checked and the frame enters 2D mode at
// the start; at the end the screen target (when there is one) reaches the window, 2D
// mode is left and the engine swaps the picture out.
#include "glrender/gl_rtarget.h"
#include "glrender/r_entries.h"

namespace {

bool R_TakeChanged(convar_t &var) {
  if ((var.flags & FCVAR_CHANGED) == 0) return false;
  var.flags &= ~FCVAR_CHANGED;
  return true;
}

// Lighting settings whose change needs the lightmaps rebuilt.
void R_CheckCvars() {
  bool rebuild = R_TakeChanged(gl_overbright);

  if (R_TakeChanged(r_vbo)) {
    R_SetWorldVBO(r_vbo.value != 0.0f);
    if (gl_overbright.value != 0.0f) {
      r_vbo_overbrightmode.flags &= ~FCVAR_CHANGED;
      rebuild = true;
    }
  } else if ((r_vbo_overbrightmode.flags & FCVAR_CHANGED) != 0 && gl_overbright.value != 0.0f) {
    // With overbright off the flag stays, to be acted on once overbright is turned on.
    r_vbo_overbrightmode.flags &= ~FCVAR_CHANGED;
    rebuild = true;
  }

  if (rebuild) R_RebuildLightmapsForGamma();
}

}  // namespace

void R_RebuildLightmapsForGamma() {
  glConfig.softwareGammaUpdate = true;
  if (gEngfuncs.EngineGetParm(PARM_LIGHTMAPS_REBUILDABLE, 0) != 0) GL_RebuildLightmaps();
  glConfig.softwareGammaUpdate = false;
}

void R_BeginFrame(qboolean clearScene) {
  glConfig.softwareGammaUpdate = false;

  GL_CheckRenderTargets();

  if ((gl_clear->value != 0.0f || gEngfuncs.EngineGetParm(PARM_DEV_OVERVIEW, 0) != 0) && clearScene &&
      gEngfuncs.EngineGetParm(PARM_CONNSTATE, 0) != ca_cinematic)
    pglClear(GL_COLOR_BUFFER_BIT);

  R_CheckCvars();

  R_Set2DMode(true);

  if (tr.targets.screen.fbo == 0) pglDrawBuffer(GL_BACK);

  // The filter settings are applied to every texture at once when one of them changed;
  // R_SetTextureParameters clears the flags.
  if (((gl_texture_nearest.flags | gl_lightmap_nearest.flags | gl_texture_anisotropy.flags | gl_texture_lodbias.flags) &
       FCVAR_CHANGED) != 0)
    R_SetTextureParameters();

  gEngfuncs.CL_ExtraUpdate();
}

void R_EndFrame(void) {
  const gl_rendertarget_t &screen = tr.targets.screen;
  if (screen.fbo != 0) {
    const int w = screen.width, h = screen.height;
    const int x0 = tr.offset_x, y0 = tr.offset_y;
    if (GL_Support(GL_FRAMEBUFFER_BLIT_EXT)) {
      pglBindFramebuffer(GL_READ_FRAMEBUFFER, screen.fbo);
      pglBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      pglBlitFramebuffer(0, 0, w, h, x0, y0, x0 + w, y0 + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      pglBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      pglBindFramebuffer(GL_FRAMEBUFFER, 0);
      if (screen.texnum != 0)
        GL_DrawTargetQuad(&screen, x0, y0, w, h);
      else
        gEngfuncs.Con_Printf("^1Error: ^7%s: render target has no color texture\n", "GL_DrawTargetQuad");
    }
  }

  R_Set2DMode(false);
  gEngfuncs.GL_SwapBuffers();
}
