// The scene lists: the engine clears a scene, adds its entities one by one (sorted into
// solid, translucent and beam lists) and may push a second scene in the middle of one.
#include "glrender/gl_stats.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"

model_t *R_EntityModel(cl_entity_t *entity) { return entity != nullptr ? entity->model : nullptr; }

void R_PushScene(void) {
  // A report leaves the stack where it was: the selected list stays one of the two.
  if (tr.draw_stack_pos + 1 >= MAX_DRAW_STACK) {
    gEngfuncs.Host_Error("draw stack overflow\n");
    return;
  }
  tr.draw_list = &tr.draw_stack[++tr.draw_stack_pos];
}

void R_PopScene(void) {
  if (tr.draw_stack_pos <= 0) {
    gEngfuncs.Host_Error("draw stack underflow\n");
    return;
  }
  tr.draw_list = &tr.draw_stack[--tr.draw_stack_pos];
}

void R_ClearScene(void) {
  tr.draw_list->num_solid_entities = 0;
  tr.draw_list->num_trans_entities = 0;
  tr.draw_list->num_beam_entities = 0;
  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->R_ClearScene != nullptr)
    gEngfuncs.drawFuncs->R_ClearScene();
}

qboolean R_OpaqueEntity(cl_entity_t *ent) {
  if (R_GetEntityRenderMode(ent) != kRenderNormal) return false;
  switch (ent->curstate.renderfx) {
    case kRenderFxNone:
    case kRenderFxDeadPlayer:
    case kRenderFxExplode:
    case kRenderFxLightMultiplier:
      return true;
    default:
      return false;
  }
}

qboolean R_AddEntity(cl_entity_t *ent, int kind) {
  if (ent == nullptr || r_drawentities->value == 0.0f) return false;
  if ((ent->curstate.effects & EF_NODRAW) != 0) return false;
  if (ent->curstate.rendermode != kRenderNormal && CL_FxBlend(ent) <= 0) return true;

  draw_list_t *list = tr.draw_list;
  if (kind == 3) {
    if (list->num_beam_entities >= MAX_VISIBLE_PACKET) {
      gEngfuncs.Con_Printf("^1Error: ^7Too many beams %d!\n", list->num_beam_entities);
      return false;
    }
    list->beam_entities[list->num_beam_entities++] = ent;
    return true;
  }
  if (kind == 2) ++r_stats.c_active_tents_count;
  if (kind == 4) ++r_stats.c_client_ents;

  if (R_OpaqueEntity(ent)) {
    if (list->num_solid_entities >= MAX_VISIBLE_PACKET) return false;
    list->solid_entities[list->num_solid_entities++] = ent;
  } else {
    if (list->num_trans_entities >= MAX_VISIBLE_PACKET) return false;
    list->trans_entities[list->num_trans_entities++] = ent;
  }
  return true;
}

void R_GammaChanged(qboolean do_reset_gamma) {
  if (do_reset_gamma) {
    if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->GL_BuildLightmaps != nullptr)
      gEngfuncs.drawFuncs->GL_BuildLightmaps();
    return;
  }
  R_RebuildLightmapsForGamma();
}
