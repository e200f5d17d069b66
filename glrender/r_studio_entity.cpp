// Studio entities from the scene lists: the studio clock, followers drawn after their
// parent, the hand-over to the draw interface in use, per-player models, and the render
// mode by which the scene lists file an entity.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/player_info.h"
#include "glrender/gl_stats.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"
#include "public/studio_check.h"

namespace {

// Entities whose move type equals this value are drawn through the follower path in
// R_DrawStudioModel and take merged bones instead of their own in R_StudioDrawModel.
constexpr int kMoveTypeFollow = 12;

bool DrawsWorld(void) { return (RI.rvp.flags & VIEWPASS_DRAW_WORLD) != 0; }

// Zero when there is no client state, so every player-slot range check below fails and nothing
// player-related is drawn.
int ClientCount(void) { return gp_cl != nullptr ? gp_cl->maxclients : 0; }

// A player's model name as other players send it: letters, digits, '_', '-' and '.',
// never "..". Anything else counts as a missing file.
bool SafeModelName(const char *name) {
  if (name == nullptr || name[0] == '\0' || std::strstr(name, "..") != nullptr) return false;
  for (const char *c = name; *c != '\0'; ++c) {
    // The ranges are spelled out byte by byte, so the result does not depend on locale, and path
    // separators fail. A name like "gordon" passes; "a/b" stops at '/'.
    const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' ||
                    *c == '-' || *c == '.';
    if (!ok) return false;
  }
  return true;
}

// Linear scan by entity index that skips null slots. It is used so a follower is drawn only when
// its parent is in this frame's solid or translucent list.
bool InDrawList(const cl_entity_t *const *list, unsigned int count, int index) {
  for (unsigned int i = 0; i < count; ++i)
    if (list[i] != nullptr && list[i]->index == index) return true;
  return false;
}

// Null for a missing model, any non-studio model, or a missing engine callback. Callers treat null
// as "not drawable", so no header is read from a brush or sprite model.
studiohdr_t *StudioData(model_t *model) {
  if (model == nullptr || model->type != mod_studio || gEngfuncs.Mod_Extradata == nullptr) return nullptr;
  return static_cast<studiohdr_t *>(gEngfuncs.Mod_Extradata(mod_studio, model));
}

// Attachments, client events, and the points copied into the engine's entity.
void Events(cl_entity_t *e) {
  // Attachments are computed first, so the client events and the copy below see this frame's
  // points.
  R_StudioCalcAttachments();
  R_StudioClientEvents();
  // Index 0 and indexes past the engine's table are skipped, so only real slots of tr.entities are
  // written.
  if (e->index > 0 && tr.entities != nullptr && static_cast<unsigned int>(e->index) < tr.max_entities)
    std::memcpy(tr.entities[e->index].attachment, e->attachment, sizeof(e->attachment));
}

// The entity is culled, or counted as drawn; false also for a header without body parts
// (handled, nothing to draw), which `*handled` tells apart.
bool CountDrawn(int *result) {
  // Returns false with *result 0 when there is no entity or model, or when the bounding box test
  // rejects it.
  if (RI.currententity == nullptr || RI.currentmodel == nullptr || !R_StudioComputeBBox(nullptr)) {
    *result = 0;
    return false;
  }
  r_stats.c_studio_models_drawn++;
  // Bumping framecount invalidates the per-bone caches in R_LightStrength and R_StudioSetupChrome
  // (lightage, chromeage), so they recompute for this model.
  g_studio.framecount++;
  // The counters are already bumped, so a header with no body parts reports 1 (drawn) and the
  // caller returns without rendering.
  if (m_pStudioHeader->numbodyparts == 0) {
    *result = 1;
    return false;
  }
  return true;
}

// lightvec belongs to the caller, and plightvec only points at it. The order matters:
// R_EntityDynamicLight fills the vector, R_StudioEntityLight picks local lights, and then
// R_StudioSetupLighting copies the vector and rotates it into every bone.
void Light(cl_entity_t *e, alight_t *light, vec3_t lightvec) {
  light->plightvec = lightvec;
  R_EntityDynamicLight(e, light, DrawsWorld(), g_studio.time, g_studio.lightspot, g_studio.lightvec);
  R_StudioEntityLight(light);
  R_StudioSetupLighting(light);
}

// The colour globals are always set, but m_fDoRemap turns on only when the engine callback exists
// and accepts the entity. Callers clear it beforehand.
void Remap(cl_entity_t *e, int top, int bottom) {
  g_nTopColor = top;
  g_nBottomColor = bottom;
  if (gEngfuncs.CL_EntitySetRemapColors != nullptr &&
      gEngfuncs.CL_EntitySetRemapColors(e, RI.currentmodel, top, bottom))
    m_fDoRemap = true;
}

// The angle less its whole turns. An angle of more turns than an int counts (the server's)
// is reduced by fmod, which is exact (and keeps NaN).
float Reduce(float angle) {
  // For example, 725 gives turns 2.01, which truncates to 2, so the result is 5; -370 gives -10.
  // The result keeps the sign of the input and lies within (-360, 360).
  const float turns = angle / 360.0f;
  return std::fabs(turns) < 2147483648.0f ? angle - 360.0f * std::trunc(turns) : std::fmod(angle, 360.0f);
}

// The legs of a player with a gait sequence: pitch blend, gait yaw, torso twist, gait frame.
void PlayerGait(cl_entity_t *e, entity_state_t *player, player_info_t *r) {
  // The angles are saved here and restored at the end, so the pitch and yaw rewrites below shape
  // only the transform built just before the restore.
  studiohdr_t *h = m_pStudioHeader;
  m_pPlayerInfo = r;
  vec3_t saved;
  VectorCopy(e->angles, saved);
  // An out-of-range sequence is reset to 0 before it is used as an index into the sequence table.
  if (e->curstate.sequence < 0 || e->curstate.sequence >= h->numseq) e->curstate.sequence = 0;
  float dt = static_cast<float>(g_studio.frametime);
  // The clock step is clamped to [0, 1]: a backward step counts as no time, and anything over a
  // second counts as one second.
  dt = dt < 0.0f ? 0.0f : dt > 1.0f ? 1.0f : dt;
  const auto seq = StudioRecord<mstudioseqdesc_t>(h, h->seqindex, e->curstate.sequence);

  // b is in the same units as blendstart and blendend (pitch times 3), and dividing by 3 turns
  // those back into degrees. With a range of -90..90, a pitch of 10 gives b = 30 and blend
  // 255*120/180 = 170, with no pitch left over. A pitch of 40 gives b = 120, blend 255, and 10
  // degrees left over for the transform.
  const int b = Q_TruncateToInt(e->angles[0] * 3.0f);
  int blend;
  float pitch;
  if (b < seq.blendstart[0]) {
    pitch = e->angles[0] - seq.blendstart[0] / 3.0f;
    blend = 0;
  } else if (b > seq.blendend[0]) {
    pitch = e->angles[0] - seq.blendend[0] / 3.0f;
    blend = 255;
  } else {
    pitch = 0.0f;
    const float range = seq.blendend[0] - seq.blendstart[0];
    // A range under 0.1 means start and end are equal or inverted. The midpoint 127 is used so the
    // code does not divide by that range.
    blend = range < 0.1f ? 127 : Q_TruncateToInt(255.0f * (b - seq.blendstart[0]) / range);
  }
  // The latched copies are written too, so interpolation does not blend back toward the old pitch
  // and blend.
  e->angles[0] = e->latched.prevangles[0] = pitch;
  e->curstate.blending[0] = e->latched.prevblending[0] = e->latched.prevseqblending[0] = static_cast<uint8_t>(blend);

  if (r != nullptr) {
    // renderframe is set after bone setup in R_StudioDrawPlayer, so a second draw of the same
    // player in one frame does not advance the gait again.
    if (dt == 0.0f || r->renderframe == tr.realframecount) {
      m_flGaitMovement = 0.0f;
    } else {
      vec3_t move;
      VectorSubtract(e->origin, r->prevgaitorigin, move);
      VectorCopy(e->origin, r->prevgaitorigin);
      m_flGaitMovement = sqrtf(DotProduct(move, move));
      // Below 5 units per second, or when moving straight up or down, the legs ease toward the
      // body yaw. The gap is wrapped to ±180 and scaled by 4*dt under a quarter second, otherwise
      // by dt. Example: body 90, legs 0, dt 0.1 gives 90*0.4, so the new gait yaw is 36.
      if (m_flGaitMovement / dt < 5.0f || (move[0] == 0.0f && move[1] == 0.0f)) {
        float d = Reduce(e->angles[1] - r->gaityaw);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        d *= dt < 0.25f ? dt * 4.0f : dt;
        r->gaityaw = Reduce(r->gaityaw + d);
        m_flGaitMovement = 0.0f;
      } else {
        // When moving, the legs face the direction of travel in degrees. The clamp keeps the value
        // inside ±180.
        r->gaityaw = atan2f(move[1], move[0]) * 180.0f / 3.1415927f;
        r->gaityaw = r->gaityaw < -180.0f ? -180.0f : r->gaityaw > 180.0f ? 180.0f : r->gaityaw;
      }
    }
    float y = Reduce(e->angles[1] - r->gaityaw);
    if (y < -180.0f) y += 360.0f;
    if (y > 180.0f) y -= 360.0f;
    // A twist past ±120 turns the legs round by 180 and negates the movement, so the gait plays
    // backward. Example: body 170, legs -30 gives y = 200, wrapped to -160; the legs become 150
    // and y becomes 20.
    if (y > 120.0f) {
      r->gaityaw -= 180.0f;
      m_flGaitMovement = -m_flGaitMovement;
      y -= 180.0f;
    } else if (y < -120.0f) {
      r->gaityaw += 180.0f;
      m_flGaitMovement = -m_flGaitMovement;
      y += 180.0f;
    }
    // 0.23529412 is 60/255, so y/4 in [-30, 30] maps onto 0..255. y = 0 gives 127, y = 120 gives
    // 255, and y = -120 gives 0. The same value goes to all four controllers.
    const uint8_t twist = static_cast<uint8_t>(Q_TruncateToInt((y / 4.0f + 30.0f) / 0.23529412f) & 255);
    for (int i = 0; i < 4; ++i) e->curstate.controller[i] = e->latched.prevcontroller[i] = twist;
    // The stored yaw is kept in [0, 360).
    e->angles[1] = e->latched.prevangles[1] = r->gaityaw < 0.0f ? r->gaityaw + 360.0f : r->gaityaw;

    // The gait sequence is range-checked the same way, and the fix is written back into the player
    // state.
    if (player->gaitsequence < 0 || player->gaitsequence >= h->numseq) player->gaitsequence = 0;
    const auto gait = StudioRecord<mstudioseqdesc_t>(h, h->seqindex, player->gaitsequence);
    // With a movement distance, frames advance by distance over the sequence's travel per cycle,
    // times its frame count. For example, 4 units with a travel of 40 and 20 frames gives +2.
    // Without a distance, frames advance by fps*dt.
    if (gait.linearmovement[0] > 0.0f)
      r->gaitframe += m_flGaitMovement / gait.linearmovement[0] * gait.numframes;
    else
      r->gaitframe += gait.fps * dt;
    // A gait frame that is no number (a rate or a movement gone wrong) starts over; fmod is
    // the truncated quotient's remainder, exact for any frame.
    if (!std::isfinite(r->gaitframe)) r->gaitframe = 0.0f;
    if (gait.numframes > 0) {
      // This wraps into [0, numframes). For example, -1.5 over 20 frames gives fmod -1.5, plus 20,
      // so 18.5.
      r->gaitframe = std::fmod(r->gaitframe, static_cast<float>(gait.numframes));
      if (r->gaitframe < 0.0f) r->gaitframe += gait.numframes;
    }
    r->gaitsequence = player->gaitsequence;
  }
  m_pPlayerInfo = nullptr;
  R_StudioSetUpTransform(e);
  VectorCopy(saved, e->angles);
}

// A model to draw: checked, with at least one sequence.
bool Drawable(const model_t *model, const studiohdr_t *h) {
  // h is tested first, so a null weapon model with its null header never reaches model->name.
  return h != nullptr && R_StudioHeaderIsSound(model->name, h) && h->numseq > 0;
}

}  // namespace

int R_StudioDrawModel(int flags) {
  cl_entity_t *e = RI.currententity;
  if (e == nullptr) return 0;
  // A corpse names its player in renderamt, counted from 1. It is drawn as that player, posed at
  // the corpse.
  if (e->curstate.renderfx == kRenderFxDeadPlayer) {
    const int p = e->curstate.renderamt;
    if (p < 1 || p > ClientCount()) return 0;
    // When drawing the world and the engine has the player's state, a copy of it is used;
    // otherwise the corpse's own state is copied. The weapon, gait and move type are zeroed, so no
    // weapon or leg blend is drawn. Interpolation is off for this draw and set back to true
    // afterward.
    entity_state_t copy = DrawsWorld() && gEngfuncs.pfnGetPlayerState != nullptr && gEngfuncs.pfnGetPlayerState(p - 1)
                              ? *gEngfuncs.pfnGetPlayerState(p - 1)
                              : e->curstate;
    copy.number = p;
    copy.weaponmodel = 0;
    copy.gaitsequence = 0;
    copy.movetype = 0;
    VectorCopy(e->curstate.origin, copy.origin);
    VectorCopy(e->curstate.angles, copy.angles);
    g_studio.interpolate = false;
    const int result = R_StudioDrawPlayer(flags, &copy);
    g_studio.interpolate = true;
    return result;
  }
  // The remap flag is reset before the check, so an undrawable model does not leave the previous
  // entity's flag behind.
  m_pStudioHeader = StudioData(RI.currentmodel);
  m_fDoRemap = false;
  if (!Drawable(RI.currentmodel, m_pStudioHeader)) return 0;
  R_StudioSetUpTransform(e);
  // Culling and draw counting apply only to render calls. A call for bones or events only skips
  // them.
  if ((flags & STUDIODRAW_RENDER) != 0) {
    int result;
    if (!CountDrawn(&result)) return result;
  }
  if (e->curstate.movetype == kMoveTypeFollow)
    R_StudioMergeBones(e, RI.currentmodel);
  else
    R_StudioSetupBones(e);
  // Bones are saved before events, so the attachment pass works on this pose.
  R_StudioSaveBones();
  if ((flags & STUDIODRAW_EVENTS) != 0) Events(e);
  // A call without the render flag ends here with 1, after bones and events.
  if ((flags & STUDIODRAW_RENDER) == 0) return 1;

  alight_t light{};
  vec3_t lightvec;
  Light(e, &light, lightvec);
  // The colormap packs top in the low byte and bottom in the next. 0x0A05 gives top 5 and bottom
  // 10.
  Remap(e, e->curstate.colormap & 255, (e->curstate.colormap >> 8) & 255);
  R_StudioRenderModel();
  return 1;
}

int R_StudioDrawPlayer(int flags, entity_state_t *player) {
  cl_entity_t *e = RI.currententity;
  if (e == nullptr || player == nullptr) return 0;
  // The player number counts from 1; slot counts from 0.
  const int slot = player->number - 1;
  if (slot < 0 || slot >= ClientCount()) return 0;
  RI.currentmodel = R_StudioSetupPlayerModel(slot);
  if (RI.currentmodel == nullptr) return 0;
  m_pStudioHeader = StudioData(RI.currentmodel);
  m_fDoRemap = false;
  if (!Drawable(RI.currentmodel, m_pStudioHeader)) return 0;
  player_info_t *r = gEngfuncs.pfnPlayerInfo != nullptr ? gEngfuncs.pfnPlayerInfo(DrawsWorld() ? slot : -1) : nullptr;
  if (r == nullptr) return 0;

  // Without a gait sequence, all four controllers are centred at 127 and the record's gait
  // sequence is cleared.
  if (player->gaitsequence != 0) {
    PlayerGait(e, player, r);
  } else {
    for (int i = 0; i < 4; ++i) e->curstate.controller[i] = e->latched.prevcontroller[i] = 127;
    m_pPlayerInfo = r;
    r->gaitsequence = 0;
    R_StudioSetUpTransform(e);
  }
  if ((flags & STUDIODRAW_RENDER) != 0) {
    int result;
    // The player record is cleared on the early return too, so it is not left set for the next
    // entity.
    if (!CountDrawn(&result)) {
      m_pPlayerInfo = nullptr;
      return result;
    }
  }
  // The record is set only around bone setup. Stamping renderframe is what stops PlayerGait from
  // advancing twice in one frame.
  m_pPlayerInfo = r;
  R_StudioSetupBones(e);
  R_StudioSaveBones();
  r->renderframe = tr.realframecount;
  m_pPlayerInfo = nullptr;
  if ((flags & STUDIODRAW_EVENTS) != 0) Events(e);
  if ((flags & STUDIODRAW_RENDER) == 0) return 1;

  // When both conditions hold (own model, not drawing the world), the second assignment wins and
  // body ends as 1.
  if (cl_himodels != nullptr && cl_himodels->value != 0.0f && (RI.currentmodel != e->model || !DrawsWorld()))
    e->curstate.body = 255;
  if (((gpGlobals != nullptr && gpGlobals->developer) || ClientCount() > 1) && RI.currentmodel == e->model)
    e->curstate.body = 1;

  alight_t light{};
  vec3_t lightvec;
  Light(e, &light, lightvec);
  // The record is fetched again after lighting. If it is gone, the player has already been counted
  // but is returned as 0, and no weapon is drawn.
  r = gEngfuncs.pfnPlayerInfo(DrawsWorld() ? slot : -1);
  if (r == nullptr) return 0;
  m_pPlayerInfo = r;
  // Both colours are clamped to 0..360 before remapping.
  Remap(e,
        r->topcolor < 0     ? 0
        : r->topcolor > 360 ? 360
                            : r->topcolor,
        r->bottomcolor < 0     ? 0
        : r->bottomcolor > 360 ? 360
                               : r->bottomcolor);
  R_StudioRenderModel();
  m_pPlayerInfo = nullptr;

  // The weapon is drawn only when the state names one and it has a drawable studio header. It
  // reuses the player's light (lightvec is still in scope).
  model_t *weapon = player->weaponmodel != 0 ? R_ClientModel(player->weaponmodel) : nullptr;
  studiohdr_t *weaponheader = StudioData(weapon);
  if (Drawable(weapon, weaponheader)) {
    // The whole entity is copied and written back after the weapon pass, so bone merging and
    // attachments leave the player entity as it was.
    const cl_entity_t saved = *e;
    m_pStudioHeader = weaponheader;
    R_StudioMergeBones(e, weapon);
    R_StudioSetupLighting(&light);
    R_StudioRenderModel();
    R_StudioCalcAttachments();
    *e = saved;
  }
  return 1;
}

void R_DrawStudioModel(cl_entity_t *e) {
  // Environment-shot passes draw no studio models at all.
  if ((RI.rvp.flags & VIEWPASS_ENV_SHOT) != 0 || e == nullptr) return;
  // World views run on the client clock, and other views on host real time. Everything below reads
  // these values through g_studio.
  if (DrawsWorld()) {
    g_studio.time = gp_cl != nullptr ? gp_cl->time : 0.0;
    g_studio.frametime = gp_cl != nullptr ? gp_cl->time - gp_cl->oldtime : 0.0;
  } else {
    g_studio.time = gp_host != nullptr ? gp_host->realtime : 0.0;
    g_studio.frametime = gp_host != nullptr ? gp_host->frametime : 0.0;
  }
  // Players, and any entity that is not a follower, are drawn directly with rendering and events.
  if (e->player || e->curstate.movetype != kMoveTypeFollow) {
    R_StudioDrawModelInternal(e, STUDIODRAW_RENDER | STUDIODRAW_EVENTS);
    return;
  }

  // A follower is drawn only when its aiment is in range, has a studio model, and sits in this
  // frame's solid or translucent list; otherwise nothing is drawn.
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
  // The parent is run with flags 0 (bones only, no rendering, no events), so its bones exist for
  // the follower's merge.
  R_StudioDrawModelInternal(parent, 0);
  RI.currententity = e;
  RI.currentmodel = e->model;
  // The follower takes the parent's origin before its own draw.
  VectorCopy(parent->curstate.origin, e->curstate.origin);
  VectorCopy(parent->origin, e->origin);
  R_StudioDrawModelInternal(e, STUDIODRAW_RENDER | STUDIODRAW_EVENTS);
}

int R_StudioDrawModelInternal(cl_entity_t *e, int flags) {
  if (e == nullptr) return 0;
  // Views that do not draw the world always use the built-in drawing.
  if (!DrawsWorld()) return e->player ? R_StudioDrawPlayer(flags, &e->curstate) : R_StudioDrawModel(flags);
  // The built-in drawing is used when the cvar asks for it or when no client draw interface
  // exists. It is also used per call whenever the matching callback is missing.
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
  // The entity's own model is read first; it is the fallback for every case below except an
  // out-of-range slot.
  model_t *own = RI.currententity != nullptr ? RI.currententity->model : nullptr;
  if (index < 0 || index >= ClientCount()) return nullptr;
  player_info_t *info = gEngfuncs.pfnPlayerInfo != nullptr ? gEngfuncs.pfnPlayerInfo(index) : nullptr;
  // Slots past the table, or players without a record, get the own model and leave the table
  // untouched.
  if (index >= MAX_STUDIO_PLAYER_MODELS || info == nullptr) return own;
  player_model_t &entry = g_studio.player_models[index];

  // Chosen models are used in developer mode, in games that are not single-player, or in views
  // that do not draw the world.
  const bool allowed = (gpGlobals != nullptr && gpGlobals->developer) ||
                       gEngfuncs.EngineGetParm(PARM_SINGLEPLAYER_GAME, 0) == 0 || !DrawsWorld();
  // The record's name need not end inside its field.
  char name[sizeof(info->model) + 1];
  const size_t length = strnlen(info->model, sizeof(info->model));
  std::memcpy(name, info->model, length);
  name[length] = '\0';
  // The entry is reset here, so the next non-empty name is looked up afresh instead of matching a
  // stale one.
  if (!allowed || name[0] == '\0') {
    entry.model = own;
    entry.name[0] = '\0';
    return own;
  }
  // A matching name returns the cached result without any file check, including a cached fallback
  // to the own model.
  if (std::strcmp(name, entry.name) == 0) return entry.model;

  // The name is stored before validation, so a rejected or missing model is cached too. Later
  // calls with that name stop at the match above.
  std::snprintf(entry.name, sizeof(entry.name), "%s", name);
  entry.modelname[0] = '\0';
  entry.model = own;
  if (!SafeModelName(name)) return own;
  // For example, "gordon" becomes "models/player/gordon/gordon.mdl". A path that would not fit is
  // rejected instead of truncated.
  const int written = std::snprintf(entry.modelname, sizeof(entry.modelname), "models/player/%s/%s.mdl", name, name);
  if (written < 0 || static_cast<size_t>(written) >= sizeof(entry.modelname)) {
    entry.modelname[0] = '\0';
    return own;
  }
  // The file must exist and load; otherwise the own model stays cached for this name.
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
  // The current entity is swapped briefly because R_StudioSetupPlayerModel reads its fallback
  // model from it.
  if (ent->player) {
    cl_entity_t *previous = RI.currententity;
    RI.currententity = ent;
    model = R_StudioSetupPlayerModel(ent->curstate.number - 1);
    RI.currententity = previous;
  }
  if (model == nullptr) model = ent->model;

  const studiohdr_t *header = StudioData(model);
  // Non-studio models keep their own mode, except brush models in normal mode, where that flag bit
  // selects alpha testing.
  if (header == nullptr) {
    if (model != nullptr && model->type == mod_brush && ent->curstate.rendermode == kRenderNormal)
      return (model->flags & 0x8) != 0 ? kRenderTransAlpha : kRenderNormal;
    return ent->curstate.rendermode;
  }
  // Texture records outside the file count for nothing.
  if (header->numtextures <= 0 || header->textureindex <= 0) return ent->curstate.rendermode;
  // The end of the table is computed in 64 bits, so a large count cannot overflow before the
  // comparison with the file length.
  const long long end = header->textureindex + static_cast<long long>(header->numtextures) * sizeof(mstudiotexture_t);
  if (end > header->length) return ent->curstate.rendermode;
  // This is a majority vote: additive textures that are not chrome count as translucent, and
  // everything else counts as opaque. With 2 of 3 additive the result is additive; a 2-of-4 tie
  // keeps the entity's mode.
  int translucent = 0, opaque = 0;
  for (int i = 0; i < header->numtextures; ++i) {
    const int flags = StudioRecord<mstudiotexture_t>(header, header->textureindex, i).flags;
    if ((flags & STUDIOTEX_ADDITIVE) != 0 && (flags & STUDIOTEX_CHROME) == 0)
      ++translucent;
    else
      ++opaque;
  }
  return translucent > opaque ? kRenderTransAdd : ent->curstate.rendermode;
}
