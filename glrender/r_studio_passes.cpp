// Studio render passes: the GL state of an entity's render mode around its body parts,
// and the glow shell's second, chrome pass.
#include <cstring>

#include "engine/sprite.h"
#include "glrender/gl_render_modes.h"
#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"
#include "public/studio_check.h"

namespace {

void DrawBodyParts(int rendermode) {
  const studiohdr_t *h = m_pStudioHeader;
  for (int i = 0; i < h->numbodyparts; ++i) {
    // The part pointers are cleared first, so a part for which setup finds no submodel is skipped
    // instead of drawing the previous one.
    m_pBodyPart = nullptr;
    m_pSubModel = nullptr;
    R_StudioSetupModel(i, nullptr, nullptr);
    if (m_pSubModel == nullptr) continue;
    GL_StudioSetRenderMode(rendermode);
    R_StudioDrawPoints();
    // The shadow pass reads m_pSubModel, so it has to follow each part's own points.
    GL_StudioDrawShadow();
  }
}

}  // namespace

void R_StudioSetupRenderer(int rendermode) {
  // Any mode outside Normal..TransAdd is drawn as normal.
  g_studio.rendermode = rendermode >= kRenderNormal && rendermode <= kRenderTransAdd ? rendermode : kRenderNormal;
  GL_EnterRenderMode(ModeDrawer::kStudioEntity, g_studio.rendermode);
  pglShadeModel(GL_SMOOTH);
  const studiohdr_t *h = m_pStudioHeader;
  // Per-bone world transforms are built only when the header flags bone info and the bone count is
  // in range. The info table follows the bone array and is checked against the file length in 64
  // bits.
  if (h == nullptr || (h->flags & STUDIOHDR_BONE_INFO) == 0 || h->numbones <= 0 || h->numbones > MAX_STUDIO_BONES)
    return;
  const long long at =
      h->boneindex + static_cast<long long>(h->numbones) * static_cast<long long>(sizeof(mstudiobone_t));
  if (h->boneindex < 0 ||
      at + static_cast<long long>(h->numbones) * static_cast<long long>(sizeof(mstudioboneinfo_t)) > h->length)
    return;
  for (int i = 0; i < h->numbones; ++i) {
    const float(*a)[4] = g_studio.bonestransform[i];
    const auto info = StudioRecord<mstudioboneinfo_t>(h, at, i);
    const float(*b)[4] = info.poseToBone;
    // worldtransform = bonestransform × poseToBone as 3x4 affine matrices: a rotation product plus
    // a's translation.
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c)
        g_studio.worldtransform[i][r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
      g_studio.worldtransform[i][r][3] += a[r][3];
    }
  }
}

void R_StudioRestoreRenderer(void) {
  GL_LeaveRenderMode(ModeDrawer::kStudioEntity, g_studio.rendermode);
  pglShadeModel(GL_FLAT);
  // The remap flag is cleared after every pass, so the next entity starts without one.
  m_fDoRemap = false;
}

void R_StudioRenderFinal(void) {
  cl_entity_t *e = RI.currententity;
  if (e == nullptr || m_pStudioHeader == nullptr) return;
  // The chrome pass of a glow shell forces additive mode.
  const int rendermode = g_nForceFaceFlags != 0 ? kRenderTransAdd : e->curstate.rendermode;
  R_StudioSetupRenderer(rendermode);
  // The cvar picks what is drawn: 2 bones, 3 hulls, 4 the model plus additive hulls, and 5-7 the
  // model plus bounding box, attachments or light direction. A missing cvar counts as 1.
  const int view = r_drawentities != nullptr ? Q_TruncateToInt(r_drawentities->value) : 1;
  if (view == 2) {
    R_StudioDrawBones();
  } else if (view == 3) {
    R_StudioDrawHulls();
  } else {
    DrawBodyParts(rendermode);
    if (view == 4) {
      TriRenderMode(kRenderTransAdd);
      R_StudioDrawHulls();
      R_StudioResetTriangleState();
    }
    if (view == 5) R_StudioDrawAbsBBox();
    if (view == 6) R_StudioDrawAttachments();
    if (view == 7) R_StudioDrawLightDirection();
  }
  R_StudioRestoreRenderer();
}

void R_StudioRenderModel(void) {
  cl_entity_t *e = RI.currententity;
  g_nForceFaceFlags = 0;
  VectorCopy(RI.rvp.vieworigin, g_studio.chrome_origin);
  if (e == nullptr) return;
  // The first pass runs with renderfx cleared, as the plain model. Then the chrome flag is set,
  // the chrome sprite's texture is bound, and renderfx is restored before the second pass below.
  if (e->curstate.renderfx == kRenderFxGlowShell) {
    e->curstate.renderfx = kRenderFxNone;
    R_StudioRenderFinal();
    g_nForceFaceFlags = STUDIOTEX_CHROME;
    model_t *sprite = gEngfuncs.GetDefaultSprite != nullptr ? gEngfuncs.GetDefaultSprite(REF_CHROME_SPRITE) : nullptr;
    if (sprite != nullptr && sprite->type == mod_sprite && sprite->cache.data != nullptr &&
        gEngfuncs.R_GetSpriteFrame != nullptr) {
      const mspriteframe_t *frame = gEngfuncs.R_GetSpriteFrame(sprite, 0, 0.0f);
      int texture = frame != nullptr ? frame->gl_texturenum : 0;
      if (texture != 0) {
        // Texture numbers out of range use the default texture.
        if (texture < 1 || texture >= MAX_TEXTURES) texture = tr.defaultTexture;
        GL_Bind(0, static_cast<unsigned int>(texture));
      }
    }
    e->curstate.renderfx = kRenderFxGlowShell;
  }
  R_StudioRenderFinal();
}
