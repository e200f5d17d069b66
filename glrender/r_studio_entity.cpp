// Studio entities from the scene lists: the studio clock, followers drawn after their
// parent, the hand-over to the draw interface in use, per-player models, and the render
// mode by which the scene lists file an entity.
#include <cstdio>
#include <cstring>

#include "engine/player_info.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"

namespace {

constexpr int kMoveTypeFollow = 12;

bool DrawsWorld(void) { return (RI.rvp.flags & VIEWPASS_DRAW_WORLD) != 0; }

int ClientCount(void) { return gp_cl != nullptr ? gp_cl->maxclients : 0; }

// A player's model name as other players send it: letters, digits, '_', '-' and '.',
// never "..". Anything else counts as a missing file.
bool SafeModelName(const char *name) {
  if (name == nullptr || name[0] == '\0' || std::strstr(name, "..") != nullptr) return false;
  for (const char *c = name; *c != '\0'; ++c) {
    const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' ||
                    *c == '-' || *c == '.';
    if (!ok) return false;
  }
  return true;
}

bool InDrawList(const cl_entity_t *const *list, unsigned int count, int index) {
  for (unsigned int i = 0; i < count; ++i)
    if (list[i] != nullptr && list[i]->index == index) return true;
  return false;
}

studiohdr_t *StudioData(model_t *model) {
  if (model == nullptr || model->type != mod_studio || gEngfuncs.Mod_Extradata == nullptr) return nullptr;
  return static_cast<studiohdr_t *>(gEngfuncs.Mod_Extradata(mod_studio, model));
}

}  // namespace

void R_DrawStudioModel(cl_entity_t *e) {
  if ((RI.rvp.flags & VIEWPASS_ENV_SHOT) != 0 || e == nullptr) return;
  if (DrawsWorld()) {
    g_studio.time = gp_cl != nullptr ? gp_cl->time : 0.0;
    g_studio.frametime = gp_cl != nullptr ? gp_cl->time - gp_cl->oldtime : 0.0;
  } else {
    g_studio.time = gp_host != nullptr ? gp_host->realtime : 0.0;
    g_studio.frametime = gp_host != nullptr ? gp_host->frametime : 0.0;
  }
  if (e->player || e->curstate.movetype != kMoveTypeFollow) {
    R_StudioDrawModelInternal(e, STUDIODRAW_RENDER | STUDIODRAW_EVENTS);
    return;
  }

  const int number = e->curstate.aiment;
  if (tr.entities == nullptr || number < 0 || static_cast<unsigned int>(number) >= tr.max_entities) return;
  cl_entity_t *parent = &tr.entities[number];
  if (parent->model == nullptr || parent->model->type != mod_studio) return;
  const draw_list_t *list = tr.draw_list;
  if (list == nullptr || (!InDrawList(list->solid_entities, list->num_solid_entities, number) &&
                          !InDrawList(list->trans_entities, list->num_trans_entities, number)))
    return;

  RI.currententity = parent;
  RI.currentmodel = parent->model;
  R_StudioDrawModelInternal(parent, 0);
  RI.currententity = e;
  RI.currentmodel = e->model;
  VectorCopy(parent->curstate.origin, e->curstate.origin);
  VectorCopy(parent->origin, e->origin);
  R_StudioDrawModelInternal(e, STUDIODRAW_RENDER | STUDIODRAW_EVENTS);
}

int R_StudioDrawModelInternal(cl_entity_t *e, int flags) {
  if (e == nullptr) return 0;
  if (!DrawsWorld()) return e->player ? R_StudioDrawPlayer(flags, &e->curstate) : R_StudioDrawModel(flags);
  const bool builtin = r_studio_builtin_renderer.value != 0.0f || pStudioDraw == nullptr;
  if (e->player) {
    entity_state_t *state =
        gEngfuncs.pfnGetPlayerState != nullptr ? gEngfuncs.pfnGetPlayerState(e->index - 1) : nullptr;
    if (state == nullptr) return 0;
    if (builtin || pStudioDraw->StudioDrawPlayer == nullptr) return R_StudioDrawPlayer(flags, state);
    return pStudioDraw->StudioDrawPlayer(flags, state);
  }
  if (builtin || pStudioDraw->StudioDrawModel == nullptr) return R_StudioDrawModel(flags);
  return pStudioDraw->StudioDrawModel(flags);
}

// The model of player slot `index`. Slots the table has no entry for (32 and up) and
// players without a record draw the entity's own model.
model_t *R_StudioSetupPlayerModel(int index) {
  model_t *own = RI.currententity != nullptr ? RI.currententity->model : nullptr;
  if (index < 0 || index >= ClientCount()) return nullptr;
  player_info_t *info = gEngfuncs.pfnPlayerInfo != nullptr ? gEngfuncs.pfnPlayerInfo(index) : nullptr;
  if (index >= MAX_STUDIO_PLAYER_MODELS || info == nullptr) return own;
  player_model_t &entry = g_studio.player_models[index];

  const bool allowed = (gpGlobals != nullptr && gpGlobals->developer) ||
                       gEngfuncs.EngineGetParm(PARM_SINGLEPLAYER_GAME, 0) == 0 || !DrawsWorld();
  // The record's name need not end inside its field.
  char name[sizeof(info->model) + 1];
  const size_t length = strnlen(info->model, sizeof(info->model));
  std::memcpy(name, info->model, length);
  name[length] = '\0';
  if (!allowed || name[0] == '\0') {
    entry.model = own;
    entry.name[0] = '\0';
    return own;
  }
  if (std::strcmp(name, entry.name) == 0) return entry.model;

  std::snprintf(entry.name, sizeof(entry.name), "%s", name);
  entry.modelname[0] = '\0';
  entry.model = own;
  if (!SafeModelName(name)) return own;
  const int written = std::snprintf(entry.modelname, sizeof(entry.modelname), "models/player/%s/%s.mdl", name, name);
  if (written < 0 || static_cast<size_t>(written) >= sizeof(entry.modelname)) {
    entry.modelname[0] = '\0';
    return own;
  }
  if (gEngfuncs.fsapi != nullptr && gEngfuncs.fsapi->FileExists != nullptr &&
      gEngfuncs.fsapi->FileExists(entry.modelname, false) && gEngfuncs.Mod_ForName != nullptr) {
    if (model_t *model = gEngfuncs.Mod_ForName(entry.modelname, false, true)) {
      entry.model = model;
      return model;
    }
  }
  return own;
}

int R_GetEntityRenderMode(cl_entity_t *ent) {
  if (ent == nullptr) return kRenderNormal;
  model_t *model = nullptr;
  if (ent->player) {
    cl_entity_t *previous = RI.currententity;
    RI.currententity = ent;
    model = R_StudioSetupPlayerModel(ent->curstate.number - 1);
    RI.currententity = previous;
  }
  if (model == nullptr) model = ent->model;

  const studiohdr_t *header = StudioData(model);
  if (header == nullptr) {
    if (model != nullptr && model->type == mod_brush && ent->curstate.rendermode == kRenderNormal)
      return (model->flags & 0x8) != 0 ? kRenderTransAlpha : kRenderNormal;
    return ent->curstate.rendermode;
  }
  // Texture records outside the file count for nothing.
  if (header->numtextures <= 0 || header->textureindex <= 0) return ent->curstate.rendermode;
  const long long end = header->textureindex + static_cast<long long>(header->numtextures) * sizeof(mstudiotexture_t);
  if (end > header->length) return ent->curstate.rendermode;
  const auto *textures =
      reinterpret_cast<const mstudiotexture_t *>(reinterpret_cast<const byte *>(header) + header->textureindex);
  int translucent = 0, opaque = 0;
  for (int i = 0; i < header->numtextures; ++i) {
    const int flags = textures[i].flags;
    if ((flags & STUDIOTEX_ADDITIVE) != 0 && (flags & STUDIOTEX_CHROME) == 0)
      ++translucent;
    else
      ++opaque;
  }
  return translucent > opaque ? kRenderTransAdd : ent->curstate.rendermode;
}
