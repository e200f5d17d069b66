// Sprite models: a camera-facing or fixed quad of the entity's frame, cross-faded from
// the previous frame, with glows sized by distance and hidden behind walls, and
// alpha-tested sprites lit from the world below them.
#include "glrender/r_sprite.h"

#include <cmath>

#include "engine/view_pass.h"
#include "glrender/gl_render_modes.h"
#include "glrender/gl_state.h"
#include "glrender/gl_stats.h"
#include "glrender/gl_triapi.h"
#include "glrender/r_entries.h"
#include "glrender/r_glfuncs.h"
#include "public/float_to_int.h"

namespace {

// Indices into an angle triple.
constexpr int YAW = 1, ROLL = 2;  // angle indices
// The movetype value with which SpriteOrigin follows a parent entity.
constexpr int kMoveTypeFollow = 12;
constexpr int kEffectNoInterp = 0x20;
constexpr int kEffectNoLight = 0x08000000;
constexpr float kFadeRate = 11.0f;  // a single-frame fade lasts 1/11 s
// Beyond this vertical component of the view's forward vector, SPR_FWD_PARALLEL_UPRIGHT draws
// nothing, because its horizontal right vector would be nearly zero.
constexpr float kUpright = 0.999848f;

// Returns null for a missing model or a model of another type, so callers need only one test.
const msprite_t *SpriteOf(const cl_entity_t *e) {
  if (e->model == nullptr || e->model->type != mod_sprite) return nullptr;
  return static_cast<const msprite_t *>(e->model->cache.data);
}

bool ValidLatched(const msprite_t *s, int index, spriteframetype_t type) {
  return index >= 0 && index < s->numframes && s->frames[index].type == type;
}

// The latched cross-fade of single frames and angled sets: which frame is fading out
// and how far the new one has come.
float LatchedFade(cl_entity_t *e, const msprite_t *s, int frame, spriteframetype_t type, float rate, bool checkOld,
                  int *old) {
  // prevblending[0] is the frame fading out, prevblending[1] the frame shown, and sequencetime the
  // moment it became shown. While the frame stays the same, the fade grows at `rate` per second:
  // with rate 11, it is 0.55 at 0.05 s after a change. A new frame moves the shown one into the
  // fading slot and restarts the clock with a fade of 0.
  const float time = static_cast<float>(gp_cl->time);
  auto &latched = e->latched;
  auto reset = [&] {
    latched.prevblending[0] = latched.prevblending[1] = static_cast<uint8_t>(frame);
    latched.sequencetime = time;
  };
  // A fading frame that is out of range or of the wrong type, as on a new entity, starts over with
  // the current frame in both slots.
  if (!ValidLatched(s, latched.prevblending[0], type)) reset();
  float lerp = 0.0f;
  if (time > latched.sequencetime) {
    if (latched.prevblending[1] == frame) {
      lerp = (time - latched.sequencetime) * rate;
    } else {
      latched.sequencetime = time;
      latched.prevblending[0] = latched.prevblending[1];
      latched.prevblending[1] = static_cast<uint8_t>(frame);
    }
  } else {
    // A clock that has not advanced past sequencetime also starts over.
    reset();
  }
  *old = latched.prevblending[0];
  // With checkOld set, a fading frame beyond the sprite's frame count gives way to the current
  // frame alone.
  if (checkOld && *old >= s->numframes) {
    reset();
    lerp = 0.0f;
    *old = frame;
  }
  return lerp;
}

// A group's frame by time. A one-frame group, a last interval that is not positive or a
// step that is not positive shows a frame alone, so nothing divides by zero.
float GroupFrames(const mspritegroup_t *g, bool noInterp, mspriteframe_t **oldframe, mspriteframe_t **curframe) {
  if (g->numframes <= 1) {
    *oldframe = *curframe = g->numframes == 1 ? g->frames[0] : nullptr;
    return 1.0f;
  }
  const float *intervals = g->intervals;
  // intervals holds each frame's end time within the cycle, so the last entry is the cycle's
  // length.
  const float full = intervals[g->numframes - 1];
  if (!(full > 0.0f)) {
    *oldframe = *curframe = g->frames[0];
    return 1.0f;
  }
  const float t = static_cast<float>(gp_cl->time);
  // The time within the group's cycle. A cycle so short (the file's) that the count of
  // cycles passes the int range would leave the subtraction meaningless; fmod gives it.
  const float cycles = t / full;
  const float target = std::fabs(cycles) < 2147483648.0f ? t - std::trunc(cycles) * full : std::fmod(t, full);
  // The loop stops at frame i, the first whose end time passes target. j is the frame before it
  // (the last frame when i is 0) and jtime is frame i's start. jinterval is the length of the step
  // that ended at jtime, or intervals[1] - intervals[0] when i is 0.
  float jtime = 0.0f, jinterval = intervals[1] - intervals[0];
  int i = 0, j = g->numframes - 1;
  for (; i < g->numframes - 1 && intervals[i] <= target; ++i) {
    jinterval = intervals[i] - jtime;
    jtime = intervals[i];
    j = i;
  }
  *curframe = g->frames[i];
  if (noInterp || !(jinterval > 0.0f)) {
    *oldframe = g->frames[i];
    return 1.0f;
  }
  *oldframe = g->frames[j];
  // Intervals 0.1, 0.2, 0.3 at time 1.25 give target 0.05, i = 0 and j = 2. The fade is then 0.05
  // / 0.1 = 0.5; R_DrawSpriteModel clamps a result above 1.
  return (target - jtime) / jinterval;
}

int AngledIndex(const cl_entity_t *e) {
  // Only a modulo 8 matters, and fmod keeps it exactly for any whole a; a yaw of NaN or an
  // infinity (the server's) leaves NaN, which picks index 4 as a of 0 does.
  const float a = std::fmod(std::round((RI.rvp.viewangles[YAW] - e->angles[YAW] + 45.0f) / 360.0f * 8.0f), 8.0f);
  // The & 7 wraps negative values. A view yaw of 90 against an entity yaw of 0 gives round(135 /
  // 45) = 3, and (3 - 4) & 7 = 7. Equal yaws give (1 - 4) & 7 = 5.
  return (Q_TruncateToInt(a) - 4) & 7;
}

void Normalised(vec3_t v) {
  const float length = std::sqrt(DotProduct(v, v));
  // A zero vector is left as it is.
  if (length > 0.0f) VectorScale(v, 1.0f / length, v);
}

// The quad's axes; false when the sprite is not drawn from this view.
bool SpriteAxes(const cl_entity_t *e, int type, vec3_t origin, vec3_t v_right, vec3_t v_up) {
  const float roll = e->angles[ROLL];
  switch (type) {
    case SPR_FWD_PARALLEL_UPRIGHT:
      // Looking almost straight up or down hides the sprite. Otherwise up is world z, and right is
      // the view's forward turned a quarter turn in the horizontal plane.
      if (RI.vforward[2] > kUpright || RI.vforward[2] < -kUpright) return false;
      VectorSet(v_up, 0.0f, 0.0f, 1.0f);
      VectorSet(v_right, RI.vforward[1], -RI.vforward[0], 0.0f);
      Normalised(v_right);
      return true;
    case SPR_FACING_UPRIGHT: {
      vec3_t d;
      VectorSubtract(origin, RI.rvp.vieworigin, d);
      VectorSet(v_up, 0.0f, 0.0f, 1.0f);
      // Right is perpendicular to the horizontal line from the eye to the sprite, so the sprite
      // faces the eye rather than the view direction.
      VectorSet(v_right, d[1], -d[0], 0.0f);
      Normalised(v_right);
      return true;
    }
    case SPR_ORIENTED: {
      vec3_t forward;
      AngleVectors(e->angles, forward, v_right, v_up);
      // Uses the entity's own axes. The origin, which is the caller's array, moves 0.01 units
      // against forward.
      VectorMA(origin, -0.01f, forward, origin);
      return true;
    }
    case SPR_FWD_PARALLEL_ORIENTED:
    case SPR_FWD_PARALLEL:
      // The view's right and up are turned by the roll within the view plane. A roll of 90 makes
      // right the view's up and up the view's negative right.
      if (type == SPR_FWD_PARALLEL_ORIENTED || roll != 0.0f) {
        const float r = roll * static_cast<float>(M_PI) / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        for (int k = 0; k < 3; ++k) {
          v_right[k] = RI.vright[k] * c + RI.vup[k] * s;
          v_up[k] = RI.vup[k] * c - RI.vright[k] * s;
        }
        return true;
      }
      // SPR_FWD_PARALLEL with no roll uses the view axes unturned, as all other types do.
      [[fallthrough]];
    default:
      VectorCopy(RI.vright, v_right);
      VectorCopy(RI.vup, v_up);
      return true;
  }
}

// Where a following sprite sits: its parent's attachment `body` (1 to 4) on a studio
// parent, else the parent's origin.
void SpriteOrigin(const cl_entity_t *e, vec3_t origin) {
  VectorCopy(e->origin, origin);
  // Only an entity with a positive aiment and the follow movetype moves to its parent. A missing
  // parent or parent model leaves the entity's own origin.
  if (e->curstate.aiment <= 0 || e->curstate.movetype != kMoveTypeFollow) return;
  const cl_entity_t *parent = CL_GetEntityByIndex(e->curstate.aiment);
  if (parent == nullptr || parent->model == nullptr) return;
  const int body = e->curstate.body;
  if (parent->model->type == mod_studio && body >= 1 && body <= 4)
    VectorCopy(parent->attachment[body - 1], origin);
  else
    VectorCopy(parent->origin, origin);
}

bool CullSprite(cl_entity_t *e, const vec3_t origin) {
  // The model box is scaled about the origin, with a scale of zero or less counted as 1. A true
  // result means culled.
  const float s = e->curstate.scale > 0.0f ? e->curstate.scale : 1.0f;
  vec3_t mins, maxs;
  VectorMA(origin, s, e->model->mins, mins);
  VectorMA(origin, s, e->model->maxs, maxs);
  return R_CullModel(e, mins, maxs);
}

bool HasLightmap(const cl_entity_t *e, int texFormat) {
  // Lighting from the world needs the cvar on, an alpha-tested texture, no no-light effect, a
  // renderamt of at least 128 and one of three render modes.
  if (r_sprite_lighting == nullptr || r_sprite_lighting->value == 0.0f || texFormat != SPR_ALPHTEST) return false;
  if ((e->curstate.effects & kEffectNoLight) != 0 || e->curstate.renderamt < 128) return false;
  const int mode = e->curstate.rendermode;
  return mode == kRenderNormal || mode == kRenderTransTexture || mode == kRenderTransAlpha;
}

bool AllowLerping(const cl_entity_t *e, const msprite_t *s) {
  // Cross-fading is limited to additive sprites with more than one frame, drawn in a mode other
  // than normal or alpha-tested. All other sprites use the engine's frame lookup.
  if (r_sprite_lerping == nullptr || r_sprite_lerping->value == 0.0f || s->numframes <= 1) return false;
  if (s->texFormat != SPR_ADDITIVE) return false;
  return e->curstate.rendermode != kRenderNormal && e->curstate.rendermode != kRenderTransAlpha;
}

void RestoreRenderState(int mode, bool cullNone) {
  // Front-face culling is restored after a two-sided sprite.
  if (cullNone) GL_Cull(GL_FRONT);
  GL_LeaveRenderMode(ModeDrawer::kSprite, mode);
}

void DrawFrame(mspriteframe_t *frame, const vec3_t colour, float alpha, vec3_t origin, vec3_t v_right, vec3_t v_up,
               float scale) {
  pglColor4f(colour[0], colour[1], colour[2], alpha);
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(frame->gl_texturenum));
  R_DrawSpriteQuad(frame, origin, v_right, v_up, scale);
}

}  // namespace

cl_entity_t *CL_GetEntityByIndex(int index) {
  if (tr.entities == nullptr || index < 0 || static_cast<unsigned int>(index) >= tr.max_entities) return nullptr;
  return &tr.entities[index];
}

float R_SpriteGlowBlend(const vec3_t origin, int, int renderfx, float *scale) {
  vec3_t glow, start;
  VectorCopy(origin, glow);
  VectorCopy(RI.rvp.vieworigin, start);
  VectorSubtract(glow, start, glow);
  const float dist = std::sqrt(DotProduct(glow, glow));
  VectorCopy(origin, glow);
  const int flags = r_traceglow.value != 0.0f ? 4 : 5;
  const pmtrace_t *trace =
      gEngfuncs.EV_VisTraceLine != nullptr ? gEngfuncs.EV_VisTraceLine(start, glow, flags) : nullptr;
  // A trace that stops more than 8 units short of the glow hides it: a fraction of 0.9 over 200
  // units leaves 20.
  if (trace != nullptr && (1.0f - trace->fraction) * dist > 8.0f) return 0.0f;
  if (renderfx == kRenderFxNoDissipation) return 1.0f;
  *scale *= dist * 0.005f;
  const float blend = dist > 0.0f ? 19000.0f / (dist * dist) : 1.0f;
  return blend < 0.05f ? 0.05f : (blend > 1.0f ? 1.0f : blend);
}

bool R_SpriteOccluded(cl_entity_t *e, const vec3_t origin, float *scale) {
  vec3_t screen;
  // Behind the viewer there is no place on the screen.
  if (TriWorldToScreen(origin, screen) != 0) return true;
  // The projection is relative to the viewport.
  const int *viewport = RI.rvp.viewport;
  // A point beyond the viewport's width or height is hidden.
  if (screen[0] < 0.0f || screen[0] > viewport[2] || screen[1] < 0.0f || screen[1] > viewport[3]) return true;
  const float blend = R_SpriteGlowBlend(origin, e->curstate.rendermode, e->curstate.renderfx, scale);
  // The glow's blend also scales tr.blend, which the drawing passes use as alpha.
  tr.blend *= blend;
  return blend <= 0.0f;
}

float R_GetSpriteFrameInterpolant(cl_entity_t *e, mspriteframe_t **oldframe, mspriteframe_t **curframe) {
  *oldframe = *curframe = nullptr;
  const msprite_t *s = SpriteOf(e);
  if (s == nullptr || s->numframes <= 0) return 1.0f;
  const bool noInterp = (e->curstate.effects & kEffectNoInterp) != 0;
  int frame = Q_TruncateToInt(e->curstate.frame);
  if (frame < 0) frame = 0;
  // A frame past the end is reported, and the last frame is used instead.
  if (frame >= s->numframes) {
    gEngfuncs.Con_Reportf("^3Warning: ^7%s: no such frame %d (%s)\n", "R_GetSpriteFrameInterpolant", frame,
                          e->model->name);
    frame = s->numframes - 1;
  }
  const mspriteframedesc_t &desc = s->frames[frame];
  switch (desc.type) {
    case SPR_SINGLE: {
      if (noInterp) {
        // With no-interp set, both latched slots are set to this frame, so a later fade starts
        // from it.
        e->latched.prevblending[0] = e->latched.prevblending[1] = static_cast<uint8_t>(frame);
        *oldframe = *curframe = static_cast<mspriteframe_t *>(desc.frameptr);
        return 1.0f;
      }
      int old = frame;
      const float lerp = LatchedFade(e, s, frame, SPR_SINGLE, kFadeRate, true, &old);
      *oldframe = static_cast<mspriteframe_t *>(s->frames[old].frameptr);
      *curframe = static_cast<mspriteframe_t *>(desc.frameptr);
      return lerp;
    }
    case SPR_GROUP:
      return GroupFrames(static_cast<const mspritegroup_t *>(desc.frameptr), noInterp, oldframe, curframe);
    case SPR_ANGLED: {
      int old = frame;
      // Angled sets fade at the entity's framerate, and the eight-way index picks the same view
      // from the old and new sets. A set without exactly 8 frames leaves both frames null, so
      // nothing is drawn.
      const float lerp = LatchedFade(e, s, frame, SPR_ANGLED, e->curstate.framerate, false, &old);
      const int index = AngledIndex(e);
      const auto *oldSet = static_cast<const mspritegroup_t *>(s->frames[old].frameptr);
      const auto *set = static_cast<const mspritegroup_t *>(desc.frameptr);
      if (oldSet == nullptr || set == nullptr || oldSet->numframes != 8 || set->numframes != 8) return 1.0f;
      *oldframe = oldSet->frames[index];
      *curframe = set->frames[index];
      return lerp;
    }
    default:
      // Other frame types leave both frames null.
      return 1.0f;
  }
}

void R_DrawSpriteQuad(mspriteframe_t *frame, vec3_t org, vec3_t v_right, vec3_t v_up, float scale) {
  // Each corner is the frame's extent times scale along v_up and v_right. t is 1 on the bottom
  // edge, and the order is bottom-left, top-left, top-right, bottom-right.
  auto corner = [&](float up, float side, float s, float t) {
    vec3_t point;
    VectorMA(org, up * scale, v_up, point);
    VectorMA(point, side * scale, v_right, point);
    pglTexCoord2f(s, t);
    pglVertex3fv(point);
  };
  pglBegin(GL_QUADS);
  corner(frame->down, frame->left, 0.0f, 1.0f);
  corner(frame->up, frame->left, 0.0f, 0.0f);
  corner(frame->up, frame->right, 1.0f, 0.0f);
  corner(frame->down, frame->right, 1.0f, 1.0f);
  pglEnd();
  r_stats.c_sprite_polys++;
}

void R_DrawSpriteModel(cl_entity_t *e) {
  // Environment-shot passes skip sprites.
  if ((RI.rvp.flags & VIEWPASS_ENV_SHOT) != 0 || e == nullptr || e->model == nullptr) return;
  vec3_t origin;
  SpriteOrigin(e, origin);
  float scale = e->curstate.scale != 0.0f ? e->curstate.scale : 1.0f;
  const msprite_t *s = SpriteOf(e);
  // A glow is tested for occlusion instead of being culled by its box, and the test may resize it
  // and dim tr.blend.
  if (e->curstate.rendermode == kRenderGlow) {
    if (R_SpriteOccluded(e, origin, &scale)) return;
    if (s == nullptr) return;
  } else if (s == nullptr || CullSprite(e, origin)) {
    return;
  }

  mspriteframe_t *frame = nullptr, *oldframe = nullptr;
  float lerp = 1.0f;
  if (AllowLerping(e, s)) {
    lerp = R_GetSpriteFrameInterpolant(e, &oldframe, &frame);
  } else {
    frame = oldframe = gEngfuncs.R_GetSpriteFrame(e->model, Q_TruncateToInt(e->curstate.frame), e->angles[YAW]);
  }
  vec3_t v_right, v_up;
  // Returning here, before the render mode is entered, leaves no state to restore.
  if (frame == nullptr || oldframe == nullptr || !SpriteAxes(e, s->type, origin, v_right, v_up)) return;
  r_stats.c_sprite_models_drawn++;

  const int mode = e->curstate.rendermode;
  GL_EnterRenderMode(ModeDrawer::kSprite, mode);
  vec3_t colour = {1.0f, 1.0f, 1.0f};
  const uint8_t *rc = e->curstate.rendercolor;
  // A render colour of all zero draws white.
  if (rc[0] != 0 || rc[1] != 0 || rc[2] != 0) VectorSet(colour, rc[0] / 255.0f, rc[1] / 255.0f, rc[2] / 255.0f);
  const bool lit = HasLightmap(e, s->texFormat);
  vec3_t light = {1.0f, 1.0f, 1.0f};
  if (lit) {
    vec3_t below;
    // Light is sampled along a line from the sprite 2048 units straight down, and the alpha test
    // threshold is raised to 1/3.
    VectorSet(below, origin[0], origin[1], origin[2] - 2048.0f);
    const colorVec c = R_LightVec(origin, below, nullptr, nullptr);
    VectorSet(light, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    pglAlphaFunc(GL_GREATER, 1.0f / 3.0f);
  }
  const bool cullNone = s->facecull == SPR_CULL_NONE;
  if (cullNone) GL_Cull(0);

  // When both frames are the same, one pass is drawn at tr.blend. Otherwise the old frame is drawn
  // at (1 - lerp) and the new one at lerp, each times tr.blend, and a pass with no weight is
  // skipped.
  if (oldframe == frame) {
    DrawFrame(frame, colour, tr.blend, origin, v_right, v_up, scale);
  } else {
    // A NaN fade (a server's frame rate) shows the old frame, as a fade not yet begun.
    lerp = !(lerp > 0.0f) ? 0.0f : (lerp > 1.0f ? 1.0f : lerp);
    if (1.0f - lerp != 0.0f) DrawFrame(oldframe, colour, (1.0f - lerp) * tr.blend, origin, v_right, v_up, scale);
    if (lerp != 0.0f) DrawFrame(frame, colour, lerp * tr.blend, origin, v_right, v_up, scale);
  }

  if (lit) {
    // The second pass multiplies the colour already drawn by the light; the white texture makes
    // the source colour the light itself. GL_EQUAL keeps the pass to pixels at the quad's own
    // depth, and with r_lightmap on, blending is off so the light is written as it is.
    if (r_lightmap != nullptr && r_lightmap->value != 0.0f)
      pglDisable(GL_BLEND);
    else
      pglEnable(GL_BLEND);
    pglDepthFunc(GL_EQUAL);
    pglDisable(GL_ALPHA_TEST);
    pglBlendFunc(GL_ZERO, GL_SRC_COLOR);
    pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    pglColor4f(light[0], light[1], light[2], tr.blend);
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(tr.whiteTexture));
    R_DrawSpriteQuad(frame, origin, v_right, v_up, scale);
    // Puts back an alpha reference of 0, the LEQUAL depth test and blending off.
    pglAlphaFunc(GL_GREATER, 0.0f);
    pglDepthFunc(GL_LEQUAL);
    pglDisable(GL_BLEND);
  }
  RestoreRenderState(mode, cullNone);
}
