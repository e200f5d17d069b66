// The order of one 3D view: the view pass is copied, the client may draw it itself,
// then the scene runs: dynamic lights, view set-up, clears, PVS, the world, the entities
// in their passes with the client's triangle hooks and the engine's effects in between,
// the view model, and translucent water last.
#include <math.h>
#include <stdlib.h>

#include "glrender/gl_state.h"
#include "glrender/gl_stats.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

namespace {

bool R_WorldPass(void) { return (RI.rvp.flags & VIEWPASS_DRAW_WORLD) != 0; }
bool R_ClientOnly(void) { return (RI.rvp.flags & VIEWPASS_CLIENT_ONLY) != 0; }

// True when the client's view entity is numbered playernum + 1; false when there is no client
// state.
bool R_LocalPlayerView(void) { return gp_cl != nullptr && gp_cl->viewentity == gp_cl->playernum + 1; }

// Reports R_LightVec's colour for the line from the view entity to 2048 units below it as the
// engine's local light level, taking the mean of its channels, e.g. 90, 60, 30 gives 60.
void R_GatherPlayerLight(void) {
  if (tr.viewent == nullptr) return;
  vec3_t end;
  VectorCopy(tr.viewent->origin, end);
  end[2] -= 2048.0f;
  const colorVec c = R_LightVec(tr.viewent->origin, end, nullptr, nullptr);
  gEngfuncs.SetLocalLightLevel(static_cast<int>((c.r + c.g + c.b) / 3));
}

// Ties in distance sort by this rank, lower first: other modes, then TransTexture, TransAdd, Glow.
int R_ModeOrder(int mode) {
  switch (mode) {
    case kRenderTransTexture:
      return 1;
    case kRenderTransAdd:
      return 2;
    case kRenderGlow:
      return 3;
    default:
      return 0;
  }
}

// Squared distance from the eye to the model's box centre. A brush model in kRenderTransAlpha gets
// 1e9, so it sorts as farthest and draws first.
float R_TransDistance(cl_entity_t *e, int mode) {
  const model_t *m = e->model;
  if (m != nullptr && m->type == mod_brush && mode == kRenderTransAlpha) return 1000000000.0f;
  vec3_t centre;
  VectorCopy(e->origin, centre);
  // An entity without a model is keyed by its origin alone.
  if (m != nullptr) {
    for (int k = 0; k < 3; ++k) centre[k] += (m->mins[k] + m->maxs[k]) * 0.5f;
  }
  vec3_t d;
  VectorSubtract(RI.rvp.vieworigin, centre, d);
  return DotProduct(d, d);
}

// The light level is reported even when no view model is drawn.
void R_DrawViewModel(void) {
  R_GatherPlayerLight();
  cl_entity_t *view = tr.viewent;
  if (view == nullptr || r_drawviewmodel->value == 0.0f || gEngfuncs.EngineGetParm(PARM_THIRDPERSON, 0) != 0 ||
      (RI.rvp.flags & VIEWPASS_ENV_SHOT) != 0 || gEngfuncs.EngineGetParm(PARM_LOCAL_HEALTH, 0) <= 0 ||
      !R_LocalPlayerView())
    return;
  tr.blend = CL_FxBlend(view) / 255.0f;
  if (view->curstate.rendermode != kRenderNormal && tr.blend <= 0.0f) return;
  if (view->model == nullptr) return;
  // Keeps the view model's depths in the front 30% of the range, e.g. 0 to 0.3 for 0 to 1; the
  // full range returns after drawing.
  pglDepthRange(gldepthmin, gldepthmin + 0.3f * (gldepthmax - gldepthmin));
  RI.currententity = view;
  RI.currentmodel = view->model;
  if (view->model->type == mod_alias) {
    R_DrawAliasModel(view);
  } else if (view->model->type == mod_studio) {
    R_StudioDrawModelInternal(view, 0x1);
  }
  pglDepthRange(gldepthmin, gldepthmax);
}

// Whether an entity without a model may be passed over quietly.
bool R_SkipModelless(const cl_entity_t *e) {
  if (e->model != nullptr) return false;
  if (!(e->player && !R_WorldPass())) gEngfuncs.Host_Error("assert failed at %s:%i\n", __FILE__, __LINE__);
  return true;
}

}  // namespace

// Farther entities sort first, so the list draws back to front; equal distances fall back on
// R_ModeOrder.
int R_TransEntityCompare(const void *a, const void *b) {
  cl_entity_t *ea = *static_cast<cl_entity_t *const *>(a);
  cl_entity_t *eb = *static_cast<cl_entity_t *const *>(b);
  const int ma = R_GetEntityRenderMode(ea), mb = R_GetEntityRenderMode(eb);
  const float da = R_TransDistance(ea, ma), db = R_TransDistance(eb, mb);
  if (da > db) return -1;
  if (da < db) return 1;
  const int oa = R_ModeOrder(ma), ob = R_ModeOrder(mb);
  if (oa < ob) return -1;
  if (oa > ob) return 1;
  return 0;
}

// Gives the entity's alpha for this frame, 0 to 255. Pulses swing renderamt by 16 or 64 on a sine,
// strobes and flickers give either 0 or renderamt, and the index term puts entities out of step.
int CL_FxBlend(cl_entity_t *e) {
  const float t = static_cast<float>(R_ClientTime());
  const float offset = e->index * 363.0f;
  int amt = e->curstate.renderamt;
  const bool envShot = (RI.rvp.flags & VIEWPASS_ENV_SHOT) != 0;
  int blend;
  switch (e->curstate.renderfx) {
    case kRenderFxPulseSlow:
      blend = Q_TruncateToInt(amt + 16.0f * sinf(2.0f * t + offset));
      break;
    case kRenderFxPulseFast:
      blend = Q_TruncateToInt(amt + 16.0f * sinf(8.0f * t + offset));
      break;
    case kRenderFxPulseSlowWide:
      blend = Q_TruncateToInt(amt + 64.0f * sinf(2.0f * t + offset));
      break;
    case kRenderFxPulseFastWide:
      blend = Q_TruncateToInt(amt + 64.0f * sinf(8.0f * t + offset));
      break;
    case kRenderFxFadeSlow:
    case kRenderFxFadeFast:
    case kRenderFxSolidSlow:
    case kRenderFxSolidFast: {
      // Environment shots leave the fade untouched.
      if (envShot) {
        blend = amt;
        break;
      }
      switch (e->curstate.renderfx) {
        case kRenderFxFadeSlow:
          amt = amt > 0 ? amt - 1 : 0;
          break;
        case kRenderFxFadeFast:
          amt = amt > 3 ? amt - 4 : 0;
          break;
        case kRenderFxSolidSlow:
          amt = amt < 255 ? amt + 1 : 255;
          break;
        default:
          amt = amt < 252 ? amt + 4 : 255;
          break;
      }
      // The fade is written back, so it moves 1 or 4 per call rather than per second, e.g.
      // renderamt 10 with kRenderFxFadeFast reaches 0 after three calls.
      e->curstate.renderamt = amt;
      blend = amt;
      break;
    }
    case kRenderFxStrobeSlow:
      blend = Q_TruncateToInt(20.0f * sinf(4.0f * t + offset)) < 0 ? 0 : amt;
      break;
    case kRenderFxStrobeFast:
      blend = Q_TruncateToInt(20.0f * sinf(16.0f * t + offset)) < 0 ? 0 : amt;
      break;
    case kRenderFxStrobeFaster:
      blend = Q_TruncateToInt(20.0f * sinf(36.0f * t + offset)) < 0 ? 0 : amt;
      break;
    case kRenderFxFlickerSlow:
      blend = Q_TruncateToInt(20.0f * (sinf(2.0f * t) + sinf(17.0f * t + offset))) < 0 ? 0 : amt;
      break;
    case kRenderFxFlickerFast:
      blend = Q_TruncateToInt(20.0f * (sinf(16.0f * t) + sinf(23.0f * t + offset))) < 0 ? 0 : amt;
      break;
    case kRenderFxDistort:
      // Distort and hologram pin renderamt to 180 and add a random -32 to 31.
      blend = 180 + gEngfuncs.COM_RandomLong(-32, 31);
      e->curstate.renderamt = 180;
      break;
    case kRenderFxHologram: {
      vec3_t d;
      VectorSubtract(e->origin, RI.rvp.vieworigin, d);
      const float dist = DotProduct(d, RI.vforward);
      if (dist <= 0.0f) {
        blend = 0;
        break;
      }
      // Gives a full 180 up to 100 units ahead, then 0.45 less per unit, before the jitter: 300
      // units gives 90 and 500 gives 0. Anything farther is clamped to 0 below.
      blend = dist <= 100.0f ? 180 : Q_TruncateToInt((1.0f - (dist - 100.0f) * 0.0025f) * 180.0f);
      blend += gEngfuncs.COM_RandomLong(-32, 31);
      e->curstate.renderamt = 180;
      break;
    }
    default:
      blend = amt;
      break;
  }
  if (blend < 0) blend = 0;
  if (blend > 255) blend = 255;
  return blend;
}

// Draws the current list in order: solid models, alpha texture chains, solid sprites, opaque
// effects, the client's normal triangles, fog, translucent entities, transparent triangles,
// translucent effects and the view model. A client-only pass skips every entity loop, both effect
// calls and the view model.
void R_DrawEntitiesOnList(void) {
  draw_list_t *list = tr.draw_list;
  const bool clientOnly = R_ClientOnly();

  tr.blend = 1.0f;
  for (unsigned int i = 0; i < list->num_solid_entities && !clientOnly; ++i) {
    cl_entity_t *e = list->solid_entities[i];
    RI.currententity = e;
    RI.currentmodel = e->model;
    if (R_SkipModelless(e)) continue;
    switch (e->model->type) {
      case mod_alias:
        R_DrawAliasModel(e);
        break;
      case mod_studio:
        R_DrawStudioModel(e);
        break;
      case mod_brush:
        R_DrawBrushModel(e);
        break;
      default:
        break;
    }
  }
  GL_CheckForErrors();

  R_DrawAlphaTextureChains();
  GL_CheckForErrors();

  // Sprites in the solid list wait until after the alpha texture chains.
  for (unsigned int i = 0; i < list->num_solid_entities && !clientOnly; ++i) {
    cl_entity_t *e = list->solid_entities[i];
    RI.currententity = e;
    RI.currentmodel = e->model;
    if (e->model != nullptr && e->model->type == mod_sprite) R_DrawSpriteModel(e);
  }
  GL_CheckForErrors();

  if (!clientOnly) gEngfuncs.CL_DrawEFX(static_cast<float>(tr.frametime), false);
  GL_CheckForErrors();

  if (R_WorldPass()) gEngfuncs.pfnDrawNormalTriangles();
  GL_CheckForErrors();

  if (RI.fogEnabled && gl_fog.value != 0.0f) R_DrawFog();
  GL_CheckForErrors();

  for (unsigned int i = 0; i < list->num_trans_entities && !clientOnly; ++i) {
    cl_entity_t *e = list->trans_entities[i];
    RI.currententity = e;
    RI.currentmodel = e->model;
    // A translucent entity whose blend works out to zero is skipped; kRenderNormal entities in
    // this list draw at full blend.
    if (e->curstate.rendermode != kRenderNormal) {
      tr.blend = CL_FxBlend(e) / 255.0f;
      if (tr.blend <= 0.0f) continue;
    } else {
      tr.blend = 1.0f;
    }
    if (R_SkipModelless(e)) continue;
    switch (e->model->type) {
      case mod_brush:
        R_DrawBrushModel(e);
        break;
      case mod_sprite:
        R_DrawSpriteModel(e);
        break;
      case mod_alias:
        R_DrawAliasModel(e);
        break;
      case mod_studio:
        R_DrawStudioModel(e);
        break;
      default:
        break;
    }
  }
  GL_CheckForErrors();

  if (R_WorldPass()) {
    pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gEngfuncs.pfnDrawTransparentTriangles();
  }
  GL_CheckForErrors();

  if (!clientOnly) {
    // Fog is off for translucent effects and comes back only if it was on and gl_fog still is.
    if (glState.isFogEnabled) pglDisable(GL_FOG);
    gEngfuncs.CL_DrawEFX(static_cast<float>(tr.frametime), true);
    if (glState.isFogEnabled && gl_fog.value != 0.0f) pglEnable(GL_FOG);
  }
  GL_CheckForErrors();

  pglDisable(GL_BLEND);
  if (!clientOnly) R_DrawViewModel();
  GL_CheckForErrors();

  gEngfuncs.CL_ExtraUpdate();
}

// Counts the frame, pushes dynamic lights, sets up the frustum, sorts translucent entities, clears
// and marks leaves, then draws the world, the entities and, last, water.
void R_RenderScene(void) {
  const bool worldPass = R_WorldPass();
  const bool haveWorld = tr.worldmodel != nullptr;
  if (!haveWorld && worldPass) gEngfuncs.Host_Error("%s: NULL worldmodel\n", "R_RenderScene");

  // Environment shots and a missing client state get a zero frame time.
  tr.frametime = (RI.rvp.flags & VIEWPASS_ENV_SHOT) != 0 || gp_cl == nullptr ? 0.0 : gp_cl->time - gp_cl->oldtime;
  tr.framecount++;
  tr.dlightframecount = tr.framecount;
  if (haveWorld) R_PushDlights(tr.worldmodel, tr.framecount);

  R_SetupFrustum();
  RI.viewplanedist = DotProduct(RI.rvp.vieworigin, RI.vforward);
  glState.isFogEnabled = pglIsEnabled(GL_FOG);
  // Sorted here, once per scene, before R_DrawEntitiesOnList walks the list back to front.
  if (gl_nosort.value == 0.0f && tr.draw_list->num_trans_entities > 1)
    qsort(tr.draw_list->trans_entities, tr.draw_list->num_trans_entities, sizeof(cl_entity_t *), R_TransEntityCompare);
  if (worldPass && haveWorld) R_FindViewLeaf();

  R_SetupGL(true);
  R_Clear(~0);
  if (worldPass && haveWorld) R_MarkLeaves();

  if (RI.fogEnabled && gl_fog.value != 0.0f) R_DrawFog();
  // Stepping before the world is drawn lets R_UploadRipples see this frame's update flag.
  if (worldPass) R_AnimateRipples();
  if (!RI.fogEnabled) R_CheckGLFog();

  R_DrawWorld();
  R_CheckFog();
  gEngfuncs.CL_ExtraUpdate();
  R_DrawEntitiesOnList();
  if (worldPass && !R_ClientOnly()) R_DrawWaterSurfaces();
}

// When the client's GL_RenderFrame hook returns true, the client has drawn the view, so only the
// light level, fResetVis and the real frame count are updated. fCustomRendering stays set in that
// case, which makes Mod_GetCurrentVis ask the client.
void R_RenderFrame(const ref_viewpass_t *rvp) {
  if (rvp == nullptr || r_norefresh->value != 0.0f) return;
  RI.rvp = *rvp;
  RI.farClip = 0.0f;
  if (gl_finish.value != 0.0f && (rvp->flags & VIEWPASS_DRAW_WORLD) != 0) pglFinish();

  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->GL_RenderFrame != nullptr) {
    tr.fCustomRendering = true;
    if (gEngfuncs.drawFuncs->GL_RenderFrame(rvp)) {
      R_GatherPlayerLight();
      tr.fResetVis = true;
      tr.realframecount++;
      return;
    }
  }
  tr.fCustomRendering = false;

  cl_entity_t *view = tr.viewent;
  // Before the scene, a studio view model has every attachment moved to the client's simulated
  // origin and goes through R_StudioDrawModelInternal.
  if ((rvp->flags & (VIEWPASS_CLIENT_ONLY | VIEWPASS_ENV_SHOT)) == 0 && r_drawviewmodel->value != 0.0f &&
      gEngfuncs.EngineGetParm(PARM_THIRDPERSON, 0) == 0 && gEngfuncs.EngineGetParm(PARM_LOCAL_HEALTH, 0) > 0 &&
      R_LocalPlayerView() && view != nullptr) {
    RI.currententity = view;
    if (view->model != nullptr && view->model->type == mod_studio) {
      RI.currentmodel = view->model;
      for (auto &attachment : view->attachment) VectorCopy(gp_cl->simorg, attachment);
      R_StudioDrawModelInternal(view, 0x2);
    }
  }

  // Counted before R_RenderScene, so the scene sees the new value.
  tr.realframecount++;
  R_RenderScene();
}
