// The engine's tracers: streaks along a particle's velocity drawn with the engine's dot
// sprite, all in one additive batch; the renderer moves them after drawing them.
#include "glrender/gl_triapi.h"
#include "glrender/r_efx.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

// clang-format off
color24 gTracerColors[NUM_TRACER_COLORS] = {
    {255, 255, 255}, {255, 0, 0},    {0, 255, 0},    {0, 0, 255},
    {0, 0, 0},       {255, 167, 17}, {255, 130, 90}, {55, 60, 144},
    {255, 130, 90},  {255, 140, 90}, {200, 130, 90}, {255, 120, 70},
};
// Indexed by particle type. TracerSize gives 1.0 for any type outside the table.
const float gTracerSize[NUM_TRACER_SIZES] = {1.5f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// clang-format on

namespace {

// True when any of the four tracer variables is marked changed.
bool TracerVariablesChanged() {
  const cvar_t *vars[] = {tracerred, tracergreen, tracerblue, traceralpha};
  bool changed = false;
  for (const cvar_t *var : vars) changed = changed || (var->flags & FCVAR_CHANGED) != 0;
  return changed;
}

// Rebuilds the variables' colour slot only after a change. Each channel is component × alpha ×
// 255, truncated; for example, red 0.8 with alpha 0.5 gives 102. The changed marks are cleared
// afterwards, so later calls skip the work until a variable changes again.
void UpdateCvarTracerColor() {
  if (!TracerVariablesChanged()) return;
  const float a = traceralpha->value * 255.0f;
  gTracerColors[TRACER_COLOR_CVAR_SLOT].r = static_cast<byte>(Q_TruncateToInt(tracerred->value * a));
  gTracerColors[TRACER_COLOR_CVAR_SLOT].g = static_cast<byte>(Q_TruncateToInt(tracergreen->value * a));
  gTracerColors[TRACER_COLOR_CVAR_SLOT].b = static_cast<byte>(Q_TruncateToInt(tracerblue->value * a));
  cvar_t *vars[] = {tracerred, tracergreen, tracerblue, traceralpha};
  for (cvar_t *var : vars) var->flags &= ~FCVAR_CHANGED;
}

// The dot sprite's texture, 0 when the engine has none to give.
int DotTexture() {
  // Uses frame 0 of the dot sprite. A missing sprite, or a frame with no texture, gives 0, and
  // then CL_DrawTracers draws nothing. An out-of-range number is drawn with the default texture.
  model_t *sprite = gEngfuncs.GetDefaultSprite(REF_DOT_SPRITE);
  if (sprite == nullptr || sprite->cache.data == nullptr) return 0;
  const mspriteframe_t *frame = gEngfuncs.R_GetSpriteFrame(sprite, 0, 0.0f);
  if (frame == nullptr || frame->gl_texturenum == 0) return 0;
  if (frame->gl_texturenum < 1 || frame->gl_texturenum >= MAX_TEXTURES) return tr.defaultTexture;
  return frame->gl_texturenum;
}

float TracerSize(const particle_t *p) {
  return p->type >= 0 && p->type < NUM_TRACER_SIZES ? gTracerSize[p->type] : 1.0f;
}

// The streak's length is velocity × min(remaining life, 0.1) × ramp. For example, velocity
// (1000,0,0) with 0.05 s left and ramp 1 gives 50 units. A streak whose box, padded by twice its
// size, lies outside the view is skipped.
void DrawTracer(particle_t *p, double now) {
  const float size = TracerSize(p);
  vec3_t delta, start, end, mins, maxs;
  const float life = static_cast<float>(p->die - now) < 0.1f ? static_cast<float>(p->die - now) : 0.1f;
  VectorScale(p->vel, life * p->ramp, delta);
  VectorCopy(p->org, start);
  VectorAdd(p->org, delta, end);
  R_SegmentBox(start, end, size * 2.0f, mins, maxs);
  if (GL_FrustumCullBox(&RI.frustum, mins, maxs, 0)) return;

  vec3_t normal, corner[4];
  float tx, ty;
  // The width vector is made from the view's up and right axes using the streak's screen
  // direction, so the quad faces the viewer. Its corners are start ± width, and those two points
  // plus the delta.
  R_ScreenDirection(end, start, &tx, &ty);
  for (int i = 0; i < 3; ++i) normal[i] = (RI.cull_vup[i] * tx + RI.cull_vright[i] * ty) * size;
  VectorSubtract(start, normal, corner[0]);
  VectorAdd(start, normal, corner[1]);
  VectorAdd(corner[0], delta, corner[2]);
  VectorAdd(corner[1], delta, corner[3]);

  // Any index outside the table, negative ones too, becomes the variables' colour.
  if (p->color < 0 || p->color >= NUM_TRACER_COLORS) p->color = TRACER_COLOR_CVAR_SLOT;
  const color24 &c = gTracerColors[p->color];
  // Alpha is the low byte of p->unused, or 0 when that value is negative.
  const GLubyte alpha = p->unused < 0 ? 0 : static_cast<GLubyte>(p->unused & 0xFF);
  pglColor4ub(c.r, c.g, c.b, alpha);
  pglTexCoord2f(0.0f, 0.8f);
  pglVertex3fv(corner[2]);
  pglTexCoord2f(1.0f, 0.8f);
  pglVertex3fv(corner[3]);
  pglTexCoord2f(1.0f, 0.0f);
  pglVertex3fv(corner[1]);
  pglTexCoord2f(0.0f, 0.0f);
  pglVertex3fv(corner[0]);
}

// Each type's position moves by velocity × frametime. pt_grav also damps horizontal speed,
// subtracts this frame's gravity, and sets alpha to remaining life × 510, clamped, so 0.25 s left
// gives 127. pt_slowgrav sets vertical speed outright rather than adding to it.
void MoveTracer(particle_t *p, double frametime, double now, float gravity, float damping) {
  VectorMA(p->org, static_cast<float>(frametime), p->vel, p->org);
  if (p->type == pt_grav) {
    p->vel[0] *= damping;
    p->vel[1] *= damping;
    p->vel[2] -= gravity;
    const int alpha = Q_TruncateToInt((p->die - now) * 255.0 * 2.0);
    p->unused = static_cast<short>(alpha > 255 ? 255 : (alpha < 0 ? 0 : alpha));
  } else if (p->type == pt_slowgrav) {
    p->vel[2] = gravity * 0.05f;
  }
}

}  // namespace

// The colour slot is updated even when there are no tracers. Every quad is drawn in one additive
// batch, with alpha test off and depth writes off. Each tracer is drawn before it is moved, so a
// frame shows the position from the previous move.
void CL_DrawTracers(double frametime, particle_t *cl_active_tracers) {
  UpdateCvarTracerColor();
  if (cl_active_tracers == nullptr) return;
  const int texture = DotTexture();
  if (texture == 0) return;
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(texture));

  if (glState.isFogEnabled) pglDisable(GL_FOG);
  pglEnable(GL_BLEND);
  pglBlendFunc(GL_SRC_ALPHA, GL_ONE);
  pglDisable(GL_ALPHA_TEST);
  pglDepthMask(GL_FALSE);
  // Gravity is pre-scaled per frame: for example, 0.01 s × 800 gives 8.
  const float gravity = static_cast<float>(frametime) * (gp_movevars != nullptr ? gp_movevars->gravity : 0.0f);
  // Damping is 1 − 0.9 × frametime, not below 0; for example, 0.1 s gives 0.91.
  const float damping =
      1.0f - static_cast<float>(frametime) * 0.9f > 0.0f ? 1.0f - static_cast<float>(frametime) * 0.9f : 0.0f;
  const double now = R_ClientTime();

  pglBegin(GL_QUADS);
  for (particle_t *p = cl_active_tracers; p != nullptr; p = p->next) {
    DrawTracer(p, now);
    MoveTracer(p, frametime, now, gravity, damping);
  }
  pglEnd();
  pglDepthMask(GL_TRUE);
  // Depth writes are restored, and fog is turned back on only when it is on in the state and
  // gl_fog is set.
  if (glState.isFogEnabled && gl_fog.value != 0.0f) pglEnable(GL_FOG);
}
