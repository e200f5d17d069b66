// The blob shadow a client's studio renderer lays under a model: one quad of a sprite's
// first frame, black through the triangle interface's alpha mode.
#include "engine/sprite.h"
#include "glrender/gl_triapi.h"
#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"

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
