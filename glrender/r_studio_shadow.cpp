// The shadows of studio models: the planar one the renderer casts from the submodel just
// drawn onto the ground below it, and the blob a client's studio renderer lays under a
// model (one quad of a sprite's first frame, black through the triangle interface's
// alpha mode).
#include "engine/sprite.h"
#include "glrender/gl_state.h"
#include "glrender/gl_stats.h"
#include "glrender/gl_triapi.h"
#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "public/studio_check.h"

namespace {

constexpr int kModelNoShadow = 0x100;
constexpr int kEffectNoShadow = 0x10000000;

// The submodel's vertices as R_StudioDrawPoints left them, flattened along the light
// onto the plane just above the light spot, strip by strip and fan by fan.
// Records are copied out: a table may start between 4-byte boundaries.
void DrawProjectedSubmodel(const studiohdr_t *h, const mstudiomodel_t *submodel) {
  const byte *base = reinterpret_cast<const byte *>(h);
  const auto m = StudioRead<mstudiomodel_t>(submodel);
  const byte *meshes = base + m.meshindex;
  const float *spot = g_studio.lightspot, *light = g_studio.lightvec;
  for (int j = 0; j < m.nummesh; ++j) {
    const auto mesh = StudioRead<mstudiomesh_t>(meshes + static_cast<long long>(j) * sizeof(mstudiomesh_t));
    r_stats.c_studio_polys += mesh.numtris;
    const auto *cmd = reinterpret_cast<const short *>(base + mesh.triindex);
    while (int count = *cmd++) {
      pglBegin(count > 0 ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN);
      if (count < 0) count = -count;
      for (int i = 0; i < count; ++i, cmd += 4) {
        const float *v = g_studio.verts[cmd[0]];
        const float height = v[2] - spot[2];
        pglVertex3f(v[0] + height * 8.0f * light[0], v[1] + height * 8.0f * light[1], spot[2] + 1.0f);
      }
      pglEnd();
    }
  }
}

}  // namespace

void GL_StudioDrawShadow(void) {
  pglDepthMask(GL_TRUE);
  const model_t *model = RI.currentmodel;
  const cl_entity_t *e = RI.currententity;
  if (r_shadows.value == 0.0f || g_studio.rendermode == kRenderTransAdd || model == nullptr ||
      (model->flags & kModelNoShadow) != 0 || e == nullptr)
    return;
  // The ES emulation samples the bound texture even with texturing off: the white one
  // keeps the shadow the colour it is given.
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(tr.whiteTexture));
  pglDisable(GL_TEXTURE_2D);
  pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  pglEnable(GL_BLEND);
  pglColor4f(0.0f, 0.0f, 0.0f, 0.5f * tr.blend);
  pglDepthFunc(GL_LESS);
  const studiohdr_t *h = m_pStudioHeader;
  const mstudiomodel_t *m = m_pSubModel;
  if ((e->curstate.effects & kEffectNoShadow) == 0 && h != nullptr && m != nullptr &&
      R_StudioHeaderIsSound(h->name, h)) {
    if (glState.stencilEnabled) pglEnable(GL_STENCIL_TEST);
    DrawProjectedSubmodel(h, m);
    if (glState.stencilEnabled) pglDisable(GL_STENCIL_TEST);
  }
  pglDepthFunc(GL_LEQUAL);
  pglEnable(GL_TEXTURE_2D);
  pglDisable(GL_BLEND);
  pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  pglShadeModel(GL_SMOOTH);
}

void R_StudioRenderShadow(int sprite, float *p1, float *p2, float *p3, float *p4) {
  if (p1 == nullptr || p2 == nullptr || p3 == nullptr || p4 == nullptr || sprite < 0) return;
  if (gEngfuncs.R_GetSpriteFrame == nullptr || gp_cl == nullptr || sprite >= gp_cl->nummodels) return;
  model_t *model = R_ClientModel(sprite);
  if (model == nullptr || model->type != mod_sprite || model->cache.data == nullptr) return;
  const mspriteframe_t *frame = gEngfuncs.R_GetSpriteFrame(model, 0, 0.0f);
  int texture = frame != nullptr ? frame->gl_texturenum : 0;
  if (texture == 0) return;
  if (texture < 1 || texture >= MAX_TEXTURES) texture = tr.defaultTexture;
  GL_Bind(0, static_cast<unsigned int>(texture));
  TriRenderMode(kRenderTransAlpha);
  TriColor4f(0.0f, 0.0f, 0.0f, 1.0f);
  pglBegin(GL_QUADS);
  const float coords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const float *corners[4] = {p1, p2, p3, p4};
  for (int i = 0; i < 4; ++i) {
    pglTexCoord2f(coords[i][0], coords[i][1]);
    pglVertex3fv(corners[i]);
  }
  pglEnd();
  R_StudioResetTriangleState();
}
