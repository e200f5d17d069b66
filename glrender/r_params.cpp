// Small entries of the renderer's tables: the configuration name, the display transform,
// screen clear, the coloured fill, the GUI toolkit's drawing set-up, entity data, sky
// textures, the current entity and model, frame time, GL procedure lookup, and the
// client-facing tables the renderer fills in part.
#include "glrender/r_entries.h"

// Records the rotation and pixel offset in tr for the rest of the renderer to read, and always
// reports success.
qboolean R_SetDisplayTransform(ref_screen_rotation_t rotation, int offset_x, int offset_y, float scale_x,
                               float scale_y) {
  tr.rotation = rotation;
  tr.offset_x = offset_x;
  tr.offset_y = offset_y;
  return true;
}

// Only the colour buffer is cleared, to transparent black; depth and stencil keep whatever they
// held.
void R_ClearScreen(void) {
  pglClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  pglClear(GL_COLOR_BUFFER_BIT);
}

// Draws an untextured quad in the given colour. On return texturing is on and blending off,
// whatever they were on entry, so a caller that relies on blending must enable it again.
void CL_FillRGBA(int rendermode, float x, float y, float w, float h, byte r, byte g, byte b, byte a) {
  pglDisable(GL_TEXTURE_2D);
  pglEnable(GL_BLEND);
  pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // kRenderTransAdd adds the colour, scaled by alpha, onto what is behind; every other mode gets
  // ordinary alpha blending.
  pglBlendFunc(GL_SRC_ALPHA, rendermode == kRenderTransAdd ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  pglColor4ub(r, g, b, a);

  pglBegin(GL_QUADS);
  pglVertex2f(x, y);
  pglVertex2f(x + w, y);
  pglVertex2f(x + w, y + h);
  pglVertex2f(x, y + h);
  pglEnd();

  pglEnable(GL_TEXTURE_2D);
  pglDisable(GL_BLEND);
}

// Blending is switched on for both kinds and left on. A rect draws every pixel, while other
// drawing keeps only texels with alpha above zero and tints them by the current colour.
void MGUI_SetupDrawing(qboolean rect) {
  pglEnable(GL_BLEND);
  pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (rect) {
    pglDisable(GL_ALPHA_TEST);
  } else {
    pglEnable(GL_ALPHA_TEST);
    pglAlphaFunc(GL_GREATER, 0.0f);
    pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
}

// With allocate false, the current draw list's three counts are emptied and the table pointer and
// size are cleared, so later frames see no entities. Either way, the client's hook hears of the
// change last.
void R_ProcessEntData(qboolean allocate, cl_entity_t *entities, int max_entities) {
  if (!allocate) {
    tr.draw_list->num_solid_entities = 0;
    tr.draw_list->num_trans_entities = 0;
    tr.draw_list->num_beam_entities = 0;
    entities = nullptr;
    max_entities = 0;
  }
  tr.entities = entities;
  // A negative count is stored as 0, e.g. -5 gives 0.
  tr.max_entities = max_entities > 0 ? static_cast<unsigned int>(max_entities) : 0u;

  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->R_ProcessEntData != nullptr)
    gEngfuncs.drawFuncs->R_ProcessEntData(allocate);
}

void R_SetSkyCloudsTextures(int solidskyTexture, int alphaskyTexture) {
  tr.solidskyTexture = solidskyTexture;
  tr.alphaskyTexture = alphaskyTexture;
}

void R_SetCurrentEntity(cl_entity_t *entity) {
  RI.currententity = entity;
  // A null entity leaves the current model as it was.
  if (entity != nullptr) RI.currentmodel = R_EntityModel(entity);
}

void R_SetCurrentModel(model_t *model) { RI.currentmodel = model; }

float R_GetFrameTime(void) { return static_cast<float>(tr.frametime); }

void *R_GetProcAddress(const char *name) { return gEngfuncs.GL_GetProcAddress(name); }

// A null table is ignored; only the members named here are written, and the rest of the table
// keeps its contents.
void R_FillRenderAPI(render_api_t *api) {
  if (api == nullptr) return;
  api->GetExtraParmsForTexture = R_GetExtraParmsForTexture;
  api->GetFrameTime = R_GetFrameTime;
  api->R_SetCurrentEntity = R_SetCurrentEntity;
  api->R_SetCurrentModel = R_SetCurrentModel;
  api->GL_CreateTexture = GL_CreateTexture;
  api->GL_LoadTextureArray = GL_LoadTextureArray;
  api->GL_CreateTextureArray = GL_CreateTextureArray;
  api->DrawSingleDecal = DrawSingleDecal;
  api->R_DecalSetupVerts = R_DecalSetupVerts;
  api->R_EntityRemoveDecals = R_EntityRemoveDecals;
  api->GL_SelectTexture = GL_SelectTexture;
  api->GL_LoadTextureMatrix = GL_LoadTexMatrixExt;
  api->GL_TexMatrixIdentity = GL_LoadIdentityTexMatrix;
  api->GL_CleanUpTextureUnits = GL_CleanUpTextureUnits;
  api->GL_TexGen = GL_TexGen;
  api->GL_TextureTarget = GL_TextureTarget;
  api->GL_TexCoordArrayMode = GL_SetTexCoordArrayMode;
  api->GL_GetProcAddress = R_GetProcAddress;
  api->GL_UpdateTexSize = GL_UpdateTexSize;
  api->GL_DrawParticles = CL_DrawParticlesExternal;
  api->LightVec = R_LightVec;
  api->StudioGetTexture = R_StudioGetTexture;
}

void R_FillTriAPI(triangleapi_t *api) {
  if (api == nullptr) return;
  api->TexCoord2f = TriTexCoord2f;
  api->Fog = TriFog;
  api->GetMatrix = TriGetMatrix;
  api->FogParams = TriFogParams;
  api->ScreenToWorld = R_ScreenToWorld;
}
