// Alias model drawing: movement and angle interpolation of stepping entities, pose
// selection and blending, per-vertex lighting from the entity light, player colour
// remapping, the luma layer on unit 1, a planar shadow and two debug views. Vertices are
// placed here (byte position x scale + origin), since the immediate-mode pipeline has no
// translate or scale of its own.
#include <cmath>
#include <cstring>

#include "engine/player_info.h"

#include "glrender/gl_stats.h"
#include "glrender/gl_texture.h"
#include "glrender/gl_triapi.h"
#include "glrender/r_alias.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/alias_normals.h"
#include "public/float_to_int.h"

// Filled in order by R_DrawAliasModel (timings, movement, lighting, pose choice) and read by the
// vertex lambdas while a list is walked.
alias_draw_state_t g_alias;

namespace {

// Cleared at the start of each draw so one entity's remap never carries to the next.
qboolean m_fDoRemap = false;  // the entity being drawn has remapped player colours

constexpr int kMoveTypeStep = 4;
constexpr int kDemoQuake1 = 2;
constexpr int kFeatureNoPitchFlip = 0x20;
constexpr int kFeatureLinearLight = 0x100;
constexpr int kModelRotates = 0x8;
constexpr int kEffectNoShadow = 0x10000000;

// The six faces of a box as corners of R_AliasDrawAbsBBox's corners array, where bits 0, 1 and 2
// of an index pick min on x, y and z; face {0, 4, 6, 2} has bit 0 clear throughout, so it is the
// max-x face.
const int boxpnt[6][4] = {{0, 4, 6, 2}, {0, 1, 5, 4}, {0, 2, 3, 1}, {7, 5, 1, 3}, {7, 3, 2, 6}, {7, 6, 4, 5}};

bool DrawsWorld() { return (RI.rvp.flags & VIEWPASS_DRAW_WORLD) != 0; }

void R_AliasSetupTimings() {
  // Client time in passes that draw the world, host real time otherwise, 0 without a host.
  g_alias.time = DrawsWorld() ? R_ClientTime() : (gp_host != nullptr ? gp_host->realtime : 0.0);
}

// (pitch, yaw, roll) in degrees to a quaternion (x, y, z, w).
void AnglesToQuaternion(const vec3_t angles, vec4_t q) {
  // Half the angle in radians, degrees times pi / 360, as each quaternion term needs.
  const float to_half_rad = static_cast<float>(M_PI / 360.0);
  const float sr = sinf(angles[2] * to_half_rad), cr = cosf(angles[2] * to_half_rad);
  const float sp = sinf(angles[0] * to_half_rad), cp = cosf(angles[0] * to_half_rad);
  const float sy = sinf(angles[1] * to_half_rad), cy = cosf(angles[1] * to_half_rad);
  q[0] = sr * cp * cy - cr * sp * sy;
  q[1] = cr * sp * cy + sr * cp * sy;
  q[2] = cr * cp * sy - sr * sp * cy;
  q[3] = cr * cp * cy + sr * sp * sy;
}

// The shorter arc from the previous to the current angles.
void SlerpAngles(const vec3_t from, const vec3_t to, float f, vec3_t out) {
  vec4_t qa, qb, q;
  AnglesToQuaternion(from, qa);
  AnglesToQuaternion(to, qb);
  float dot = 0.0f;
  for (int i = 0; i < 4; ++i) dot += qa[i] * qb[i];
  // q and -q give the same rotation; flipping qb when the dot is negative makes the slerp take the
  // shorter arc, since it is given the pair as they stand.
  if (dot < 0.0f)
    for (float &c : qb) c = -c;
  QuaternionSlerpNoAlign(qa, qb, f, q);
  matrix3x4 m;
  const vec3_t zero = {0.0f, 0.0f, 0.0f};
  // Back to angles through a rotation matrix with a zero origin.
  Matrix3x4_FromOriginQuat(m, q, zero);
  Matrix3x4_AnglesFromMatrix(m, out);
}

float AngleMod(float a) {
  // Wraps to 0..360 in 65536 steps: 370 becomes 67356, masked to 1820, about 9.998; -10 masks to
  // 63716, about 350.
  return (360.0f / 65536.0f) * static_cast<float>(Q_TruncateToInt(a * (65536.0f / 360.0f)) & 65535);
}

void R_AliasLerpMovement(cl_entity_t *e) {
  double f = 1.0;
  // Fraction of the last interval: prevanimtime 1.0, animtime 1.1, time 1.15 gives 0.05 / 0.1 =
  // 0.5. Without interpolation, over a second past animtime, or with equal times, f stays 1.
  if (g_alias.interpolate && g_alias.time < e->curstate.animtime + 1.0 &&
      e->curstate.animtime != e->latched.prevanimtime)
    f = (g_alias.time - e->curstate.animtime) / (e->curstate.animtime - e->latched.prevanimtime);
  if (gEngfuncs.EngineGetParm(PARM_PLAYING_DEMO, 0) == kDemoQuake1) f += 1.0;
  // Only lerpfrac is clamped; the origin below uses f as it is.
  g_alias.lerpfrac = static_cast<float>(f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f));

  // Players and entities not stepping keep their origin and angles; only lerpfrac is set for them.
  if (e->player || e->curstate.movetype != kMoveTypeStep) return;
  for (int k = 0; k < 3; ++k)
    e->origin[k] =
        e->latched.prevorigin[k] + static_cast<float>(f) * (e->curstate.origin[k] - e->latched.prevorigin[k]);
  // Angles within 0.1 degree on every axis are copied; otherwise they are slerped.
  bool same = true;
  for (int k = 0; k < 3; ++k)
    if (fabsf(e->curstate.angles[k] - e->latched.prevangles[k]) > 0.1f) same = false;
  if (same)
    VectorCopy(e->curstate.angles, e->angles);
  else
    SlerpAngles(e->latched.prevangles, e->curstate.angles, static_cast<float>(f), e->angles);
  // Rotating models turn 100 degrees per second of draw time, wrapped.
  if ((m_pAliasHeader->flags & kModelRotates) != 0) e->angles[1] = AngleMod(static_cast<float>(100.0 * g_alias.time));
}

void R_AliasSetupLighting(const alight_t *plight) {
  g_alias.ambientlight = static_cast<float>(plight->ambientlight);
  g_alias.shadelight = static_cast<float>(plight->shadelight);
  VectorCopy(plight->plightvec, g_alias.lightvec);
  VectorCopy(plight->color, g_alias.lightcolor);
  // Into model space: the inverse of the entity's rotation is its transpose.
  for (int i = 0; i < 3; ++i)
    g_alias.lightvec_local[i] = RI.objectMatrix[0][i] * g_alias.lightvec[0] +
                                RI.objectMatrix[1][i] * g_alias.lightvec[1] +
                                RI.objectMatrix[2][i] * g_alias.lightvec[2];
  // Normalised so the dot with a unit normal in R_AliasLighting is a cosine; a zero vector stays
  // zero.
  const float length = sqrtf(DotProduct(g_alias.lightvec_local, g_alias.lightvec_local));
  if (length > 0.0f) VectorScale(g_alias.lightvec_local, 1.0f / length, g_alias.lightvec_local);
}

void R_AliasSetRemapColors(int newTop, int newBottom) {
  m_fDoRemap = gEngfuncs.CL_EntitySetRemapColors(RI.currententity, RI.currentmodel, newTop, newBottom);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The placed position of a vertex blended between two poses.
void LerpPosition(const aliashdr_t *h, const trivertex_t &a, const trivertex_t &b, vec3_t out) {
  // Byte positions blend before scaling: 10 and 20 at lerpfrac 0.25 give 12.5, and scale 2 with
  // origin -5 places it at 20. A flipped view model mirrors y.
  for (int k = 0; k < 3; ++k) {
    const float v = a.v[k] + g_alias.lerpfrac * (static_cast<float>(b.v[k]) - a.v[k]);
    float scale = h->scale[k], origin = h->scale_origin[k];
    if (k == 1 && tr.fFlipViewModel) scale = -scale, origin = -origin;
    out[k] = v * scale + origin;
  }
}

// Walks the display list: each run with its vertex pair from the old and the new pose.
template <typename Vertex>
void WalkCommands(const aliashdr_t *h, Vertex vertex) {
  // Each pose holds poseverts vertices in display-list order, so emitted indexes both poses
  // directly.
  const trivertex_t *old_pose = h->posedata + static_cast<size_t>(g_alias.oldpose) * h->poseverts;
  const trivertex_t *new_pose = h->posedata + static_cast<size_t>(g_alias.newpose) * h->poseverts;
  const int *order = h->commands;
  int emitted = 0;
  // Each run is a count (negative for a fan, positive for a strip) then count pairs of floats in
  // int slots, copied out with memcpy; a zero count ends the list.
  for (int count = *order++; count != 0; count = *order++) {
    const GLenum prim = count < 0 ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP;
    if (count < 0) count = -count;
    if (emitted + count > h->poseverts) break;  // the list outgrew its poses: never so when built here
    pglBegin(prim);
    for (int i = 0; i < count; ++i, order += 2, ++emitted) {
      float st[2];
      std::memcpy(st, order, sizeof(st));
      vertex(st, old_pose[emitted], new_pose[emitted]);
    }
    pglEnd();
  }
}

void GL_DrawAliasFrame(aliashdr_t *h) {
  // Coordinates go to both units only when a unit above 0 is active, as after the luma bind.
  const bool multi = GL_Support(GL_ARB_MULTITEXTURE) && glState.activeTMU > 0;
  WalkCommands(h, [&](const float *st, const trivertex_t &a, const trivertex_t &b) {
    if (multi) {
      pglMultiTexCoord2f(GL_TEXTURE0, st[0], st[1]);
      pglMultiTexCoord2f(GL_TEXTURE1, st[0], st[1]);
    } else {
      pglTexCoord2f(st[0], st[1]);
    }
    // Normals of the two poses blend and are renormalised, since the blend of two unit vectors is
    // shorter than one.
    const float *na = m_bytenormals[a.lightnormalindex % NUM_ALIAS_NORMALS];
    const float *nb = m_bytenormals[b.lightnormalindex % NUM_ALIAS_NORMALS];
    vec3_t normal;
    for (int k = 0; k < 3; ++k) normal[k] = na[k] + g_alias.lerpfrac * (nb[k] - na[k]);
    const float length = sqrtf(DotProduct(normal, normal));
    if (length > 0.0f) VectorScale(normal, 1.0f / length, normal);
    float lv;
    R_AliasLighting(&lv, normal);
    // Alpha comes from tr.blend, so transparency set by the render mode reaches every vertex.
    pglColor4f(g_alias.lightcolor[0] * lv, g_alias.lightcolor[1] * lv, g_alias.lightcolor[2] * lv, tr.blend);
    vec3_t position;
    LerpPosition(h, a, b, position);
    pglVertex3fv(position);
  });
}

void R_AliasDrawAbsBBox(cl_entity_t *, const vec3_t absmin, const vec3_t absmax) {
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(tr.whiteTexture));
  // The colour is stored before additive mode is entered; TriBrightness then scales it per face by
  // shadelight / 255.
  TriColor4f(0.5f, 0.5f, 1.0f, 0.5f);
  TriRenderMode(kRenderTransAdd);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  vec3_t corners[8];
  for (int i = 0; i < 8; ++i) {
    corners[i][0] = (i & 1) != 0 ? absmin[0] : absmax[0];
    corners[i][1] = (i & 2) != 0 ? absmin[1] : absmax[1];
    corners[i][2] = (i & 4) != 0 ? absmin[2] : absmax[2];
  }
  pglBegin(GL_QUADS);
  for (const auto &face : boxpnt) {
    TriBrightness(g_alias.shadelight / 255.0f);
    for (int corner : face) pglVertex3fv(corners[corner]);
  }
  pglEnd();
  TriRenderMode(kRenderNormal);
}

void R_AliasDrawLightTrace(cl_entity_t *e) {
  pglDisable(GL_TEXTURE_2D);
  pglDisable(GL_DEPTH_TEST);
  vec3_t end;
  // Orange runs from the origin to the light spot, blue from the spot 64 units against the light
  // vector, with a red point on the spot; depth and texturing are off so it shows through
  // geometry.
  VectorMA(g_alias.lightspot, -64.0f, g_alias.lightvec, end);
  pglBegin(GL_LINES);
  pglColor4f(1.0f, 0.5f, 0.0f, 1.0f);
  pglVertex3fv(e->origin);
  pglVertex3fv(g_alias.lightspot);
  pglColor4f(0.0f, 0.5f, 1.0f, 1.0f);
  pglVertex3fv(g_alias.lightspot);
  pglVertex3fv(end);
  pglEnd();
  pglColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  pglPointSize(5.0f);
  pglBegin(GL_POINTS);
  pglVertex3fv(g_alias.lightspot);
  pglEnd();
  pglPointSize(1.0f);
  pglEnable(GL_DEPTH_TEST);
  pglEnable(GL_TEXTURE_2D);
}

void GL_DrawAliasShadow(aliashdr_t *h) {
  cl_entity_t *e = RI.currententity;
  // The shadow vertices are placed in world space here and drawn with the modelview already reset
  // to identity.
  Matrix4x4_CreateFromEntity(RI.objectMatrix, e->angles, e->origin, 1.0f);
  pglDisable(GL_TEXTURE_2D);
  pglEnable(GL_BLEND);
  pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  pglColor4f(0.0f, 0.0f, 0.0f, 0.5f);
  pglDepthFunc(GL_LESS);
  if ((e->curstate.effects & kEffectNoShadow) == 0) {
    if (glState.stencilEnabled) pglEnable(GL_STENCIL_TEST);
    r_stats.c_alias_polys += static_cast<uint32_t>(h->numtris);
    // Each vertex slides along the light's horizontal direction by 8 units per unit of height
    // above the spot and is flattened 1 unit over it: light x 0.1 at height 10 shifts x by 8.
    const float vx = -g_alias.lightvec[0] * 8.0f, vy = -g_alias.lightvec[1] * 8.0f;
    WalkCommands(h, [&](const float *, const trivertex_t &a, const trivertex_t &b) {
      vec3_t local, p;
      LerpPosition(h, a, b, local);
      for (int k = 0; k < 3; ++k)
        p[k] = RI.objectMatrix[k][0] * local[0] + RI.objectMatrix[k][1] * local[1] + RI.objectMatrix[k][2] * local[2] +
               RI.objectMatrix[k][3];
      const float height = p[2] - g_alias.lightspot[2];
      pglVertex3f(p[0] - vx * height, p[1] - vy * height, g_alias.lightspot[2] + 1.0f);
    });
    if (glState.stencilEnabled) pglDisable(GL_STENCIL_TEST);
  }
  // Restores depth, texturing, blending, a white colour and the identity modelview for later
  // drawers.
  pglDepthFunc(GL_LEQUAL);
  pglEnable(GL_TEXTURE_2D);
  pglDisable(GL_BLEND);
  pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  R_LoadIdentity();
}

}  // namespace

void R_AliasInit(void) {
  g_alias.interpolate = true;
  m_fDoRemap = false;
}

// Illumination 0..255 becomes index 0..1020: 100 gives 400, level 400/1023 about 0.391 before the
// gamma table, which applies only without the linear-light feature.
float R_AliasLightIndexToLevel(float illum) {
  int index;
  if (illum < 0.0f)
    index = 0;
  else if (illum >= 255.0f)
    index = 1020;
  else
    index = Q_TruncateToInt(illum * 4.0f);  // NaN (lights gone wrong) as dark
  if ((R_HostFeatures() & kFeatureLinearLight) == 0 && tr.lightgammatable != nullptr) index = tr.lightgammatable[index];
  return static_cast<float>(index) / 1023.0f;
}

void R_AliasLighting(float *lv, const vec3_t normal) {
  float illum = g_alias.ambientlight + g_alias.shadelight;
  float c = DotProduct(normal, g_alias.lightvec_local);
  if (c > 1.0f) c = 1.0f;
  // The cosine is shifted so c 1 removes all shadelight (ambient only), c 0 removes about 0.331 of
  // it, and c at or below -0.495 removes none.
  c = (c + 0.495324f) / 1.495324f;
  if (c > 0.0f) illum -= g_alias.shadelight * c;
  *lv = R_AliasLightIndexToLevel(illum);
}

void R_SetupAliasFrame(cl_entity_t *e, aliashdr_t *h) {
  int newframe = Q_TruncateToInt(e->curstate.frame);
  int oldframe = Q_TruncateToInt(e->latched.prevframe);
  // A negative frame draws frame 0; one past the end draws the last, with a warning only beyond
  // numframes, so exactly numframes clamps silently.
  if (newframe < 0) {
    newframe = 0;
  } else if (newframe >= h->numframes) {
    if (newframe > h->numframes)
      gEngfuncs.Con_Reportf("^3Warning: ^7%s: no such frame %d (%s)\n", "R_SetupAliasFrame", newframe,
                            e->model != nullptr ? e->model->name : "");
    newframe = h->numframes - 1;
  }
  // An invalid previous frame blends from the new frame itself.
  if (oldframe < 0 || oldframe >= h->numframes) oldframe = newframe;

  const maliasframedesc_t &frame = h->frames[newframe];
  if (frame.numposes > 1) {
    // The negated test also catches a NaN interval.
    if (!(frame.interval > 0.0f) || !std::isfinite(g_alias.time / frame.interval)) {
      // No time step to divide by, or one too short to count: the group's first pose, unblended.
      g_alias.oldpose = g_alias.newpose = frame.firstpose;
      return;
    }
    // Time picks the pose: time 1.25, interval 0.1, 4 poses gives t 12.5, cycle 0, poses first and
    // first+1 at lerpfrac 0.5, replacing the movement fraction.
    const double t = g_alias.time / frame.interval;
    const double whole = floor(t);
    double cycle = fmod(whole, static_cast<double>(frame.numposes));
    // fmod keeps the sign of negative time; adding numposes brings the cycle back into range.
    if (cycle < 0.0) cycle += frame.numposes;
    const int step = static_cast<int>(cycle);
    g_alias.oldpose = frame.firstpose + step;
    g_alias.newpose = frame.firstpose + (step + 1) % frame.numposes;
    g_alias.lerpfrac = static_cast<float>(t - whole);
    return;
  }
  // A single-pose frame blends from the previous frame's pose by the movement lerpfrac.
  g_alias.oldpose = h->frames[oldframe].firstpose;
  g_alias.newpose = frame.firstpose;
}

void R_DrawAliasModel(cl_entity_t *e) {
  model_t *model = RI.currentmodel;
  if (e == nullptr || model == nullptr) return;
  vec3_t absmin, absmax;
  VectorAdd(e->origin, model->mins, absmin);
  VectorAdd(e->origin, model->maxs, absmax);
  // Culled on the bounds around the origin before interpolation moves it.
  if (R_CullModel(e, absmin, absmax)) return;

  m_pAliasHeader = static_cast<aliashdr_t *>(gEngfuncs.Mod_Extradata(mod_alias, model));
  aliashdr_t *h = m_pAliasHeader;
  // A model refused at load has no display list.
  if (h == nullptr || h->commands == nullptr || h->numframes < 1 || h->numskins < 1) {
    m_pAliasHeader = nullptr;
    return;
  }

  R_AliasSetupTimings();
  m_fDoRemap = false;
  vec3_t saved_angles;
  // Restored at the end, since interpolation and the pitch changes below rewrite e->angles; the
  // interpolated origin is kept.
  VectorCopy(e->angles, saved_angles);

  if (e->player) {
    R_AliasLerpMovement(e);  // the blend of poses only: players are never moved
    // Players are drawn with no pitch.
    e->angles[0] = 0.0f;
  } else {
    R_AliasLerpMovement(e);
    if ((R_HostFeatures() & kFeatureNoPitchFlip) == 0) e->angles[0] = -e->angles[0];
  }

  alight_t lighting = {};
  vec3_t lightvec = {0.0f, 0.0f, 0.0f};
  // The light direction is written through plightvec into this local vector, which
  // R_AliasSetupLighting then copies.
  lighting.plightvec = lightvec;
  R_EntityDynamicLight(e, &lighting, DrawsWorld(), g_alias.time, g_alias.lightspot, g_alias.lightvec);
  r_stats.c_alias_models_drawn++;
  r_stats.c_alias_polys += static_cast<uint32_t>(h->numtris);
  // R_AliasSetupLighting reads RI.objectMatrix, so this call comes before it.
  R_RotateForEntity(e);
  R_AliasSetupLighting(&lighting);

  GL_SetRenderMode(e->curstate.rendermode);

  if (e->player) {
    // Player slot is the entity number minus 1 in world passes, -1 otherwise; colours are clamped
    // to 0..13.
    const player_info_t *info = gEngfuncs.pfnPlayerInfo(DrawsWorld() ? e->curstate.number - 1 : -1);
    if (info != nullptr) R_AliasSetRemapColors(Clamp(info->topcolor, 0, 13), Clamp(info->bottomcolor, 0, 13));
  }

  // Skin slot cycles 0..3 ten times a second: time 1.25 gives 12, masked to 0.
  const int anim = Q_TruncateToInt(g_alias.time * 10.0) & 3;
  const int skin = Clamp(RI.currententity->curstate.skin, 0, h->numskins - 1);

  // Lightmap view binds white so only the lighting shows.
  if (r_lightmap->value != 0.0f && r_fullbright->value == 0.0f) {
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(tr.whiteTexture));
  } else {
    const remap_info_t *remap = m_fDoRemap ? gEngfuncs.CL_GetRemapInfoForEntity(e) : nullptr;
    if (remap != nullptr && remap->textures[skin] != 0) {
      GL_Bind(QORV_TEXTURE0, remap->textures[skin]);
    } else {
      const unsigned int texture = h->gl_texturenum[skin][anim];
      GL_Bind(QORV_TEXTURE0, texture);
      const gl_texture_t *record = texture != 0 ? R_GetTexture(texture) : nullptr;
      // tr.blend is forced to 1 for skins with alpha, and the alpha test cuts their clear texels
      // instead.
      if (record != nullptr && (record->flags & TF_HAS_ALPHA) != 0) {
        pglEnable(GL_ALPHA_TEST);
        pglAlphaFunc(GL_GREATER, 0.0f);
        tr.blend = 1.0f;
      }
    }
  }
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

  // The luma layer is added on unit 1 only with multitexture and a luma texture for this skin and
  // slot.
  const bool luma = GL_Support(GL_ARB_MULTITEXTURE) && h->fb_texturenum[skin][anim] != 0;
  if (luma) {
    GL_Bind(QORV_TEXTURE1, h->fb_texturenum[skin][anim]);
    pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  }

  // Smooth shading lets per-vertex light colours blend across each triangle; flat is restored
  // after.
  pglShadeModel(GL_SMOOTH);
  R_SetupAliasFrame(e, h);
  GL_DrawAliasFrame(h);

  if (luma) {
    // Unit 1 goes back to the mode every other drawer expects of it.
    pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    GL_CleanUpTextureUnits(1);
  }
  pglShadeModel(GL_FLAT);
  // The debug views and the shadow are given in world coordinates, so the modelview must be
  // identity first.
  if (!tr.modelviewIdentity) R_LoadIdentity();

  // Bounds again, around the interpolated origin.
  VectorAdd(e->origin, model->mins, absmin);
  VectorAdd(e->origin, model->maxs, absmax);
  // Mode 5 boxes every entity but the view model; mode 7 shows the light trace.
  if (r_drawentities->value == 5.0f && e != tr.viewent) R_AliasDrawAbsBBox(e, absmin, absmax);
  if (r_drawentities->value == 7.0f) R_AliasDrawLightTrace(e);

  // Later drawers expect replace mode and no alpha test.
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  pglAlphaFunc(GL_GREATER, 0.0f);
  pglDisable(GL_ALPHA_TEST);

  if (r_shadows.value != 0.0f) GL_DrawAliasShadow(h);
  VectorCopy(saved_angles, e->angles);
  // Cleared so no later caller sees this model's header.
  m_pAliasHeader = nullptr;
}
