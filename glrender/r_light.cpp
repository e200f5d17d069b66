// Light styles, dynamic lights and light sampling: the engine's style patterns become
// one brightness per style each frame; surfaces near a dynamic light are marked for
// the frame; the light under a point is read straight from the lightmap samples.
#include <math.h>
#include <string.h>

#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

// Per-style brightness written by CL_RunLightStyles and read by R_LightStyleValue and
// R_RecursiveLightPoint, where it multiplies each lightmap style layer; 256 is what an empty
// pattern gives.
int g_lightstylevalue[MAX_LIGHTSTYLES];

namespace {

// Set by R_RecursiveLightPoint to the point where the trace crosses the lit node, and cleared by
// R_LightVecInternal before each entity's trace.
vec3_t g_trace_lightspot;
vec3_t g_trace_lightvec;
// Fraction of the original segment at which the lit surface was hit; R_LightVecInternal resets it
// to 1 per entity and compares it across entities.
float g_trace_fraction;

// A style time that went negative (the clock stepped back) still picks a step.
int R_StepIndex(float step, int length) {
  // fmodf keeps the sign of the dividend, so step -3 with length 10 gives -3, which is wrapped to
  // step 7.
  const int index = Q_TruncateToInt(fmodf(step, static_cast<float>(length)));
  return index < 0 ? index + length : index;
}

}  // namespace

// Expects ls to hold MAX_LIGHTSTYLES entries; advances each style's clock by the frame time and
// turns its pattern into one brightness in g_lightstylevalue.
void CL_RunLightStyles(lightstyle_t *ls) {
  // With no world model or no style array nothing is written, so last frame's values stay in use.
  if (R_ClientModel(1) == nullptr || ls == nullptr) return;
  // Fullbright, or a world without lightmaps, pins every style to the maximum.
  if (r_fullbright->value != 0.0f || R_ClientModel(1)->lightdata == nullptr) {
    for (int &value : g_lightstylevalue) value = MAX_LIGHTSTYLE_VALUE;
    return;
  }

  const float frame = static_cast<float>(gp_cl->time - gp_cl->oldtime);
  for (int i = 0; i < MAX_LIGHTSTYLES; ++i) {
    lightstyle_t &style = ls[i];
    // Frames longer than 0.1 seconds, and paused frames, leave the clock where it is, so a hitch
    // does not jump patterns ahead.
    if (!gp_cl->paused && frame <= 0.1f) style.time += frame;
    int value;
    // An empty pattern gives 256; a one-step pattern is a constant, e.g. an entry of 10 gives 220.
    if (style.length <= 0) {
      value = 256;
    } else if (style.length == 1) {
      value = Q_TruncateToInt(style.map[0] * 22.0f);
    } else {
      // Patterns run ten steps a second: time 1.25 gives s 12.5, so with length 10 steps 2 and 3
      // are blended half and half; at a whole s, f equals c and k is 0.
      const float s = style.time * 10.0f;
      const float f = floorf(s);
      if (style.interp && cl_lightstyle_lerping->value != 0.0f) {
        const float c = ceilf(s);
        const float k = s - f;
        value = Q_TruncateToInt(style.map[R_StepIndex(f, style.length)] * 22.0f * (1.0f - k) +
                                style.map[R_StepIndex(c, style.length)] * 22.0f * k);
      } else {
        // Without blending the step holds until the next tenth of a second.
        value = Q_TruncateToInt(style.map[R_StepIndex(f, style.length)] * 22.0f);
      }
    }
    g_lightstylevalue[i] = value;
  }
}

void R_RunEngineLightStyles(void) {
  // The style array is fetched from the engine on each call.
  CL_RunLightStyles(reinterpret_cast<lightstyle_t *>(gEngfuncs.EngineGetParm(PARM_GET_LIGHTSTYLES_PTR, 0)));
}

// Out-of-range styles are clamped: -5 reads style 0, anything past the end reads the last style.
int R_LightStyleValue(int style) {
  if (style < 0) style = 0;
  if (style >= MAX_LIGHTSTYLES) style = MAX_LIGHTSTYLES - 1;
  return g_lightstylevalue[style];
}

// The frame number is stored before the null checks, so surfaces stamped earlier are stale even
// when nothing is pushed. Each live light with a radius is marked under bit 1 << i; the return
// counts them.
int R_PushDlights(model_t *model, int framecount) {
  tr.dlightframecount = framecount;
  if (gp_dlights == nullptr || model == nullptr) return 0;
  int marked = 0;
  for (int i = 0; i < MAX_DLIGHTS; ++i) {
    const dlight_t *l = &gp_dlights[i];
    if (l->die < R_ClientTime() || l->radius == 0.0f) continue;
    R_MarkLights(l, 1 << i, model->nodes, model, tr.dlightframecount);
    ++marked;
  }
  return marked;
}

namespace {

float R_PlaneDistance(const mplane_t *plane, const vec3_t p) {
  // Plane types 0 to 2 are axial, so the distance is one coordinate minus dist.
  return plane->type < 3 ? p[plane->type] - plane->dist : DotProduct(p, plane->normal) - plane->dist;
}

}  // namespace

// Walks the BSP from node: reach decides whether a node's plane lies clear of the light on one
// side, while the true radius decides which surfaces get the light's bit. Child 0 is recursed,
// child 1 continued in the loop.
void R_MarkLights(const dlight_t *light, int bit, const mnode_t *node, model_t *model, int dlightframecount) {
  const float reach =
      r_dlight_virtual_radius.value >= 1.0f ? light->radius * r_dlight_virtual_radius.value : light->radius;
  const float maxdist = light->radius * light->radius;

  // Leaves have negative contents and end the walk.
  while (node != nullptr && node->contents >= 0) {
    const float d = R_PlaneDistance(node->plane, light->origin);
    // The light lies wholly in front of the plane, so only the front child can be touched.
    if (d > reach) {
      node = R_NodeChild(model, node, 0);
      continue;
    }
    if (d < -reach) {
      node = R_NodeChild(model, node, 1);
      continue;
    }
    // Surfaces on this node are tested only when the plane itself is within the true radius.
    if (d * d < maxdist) {
      msurface_t *surf = R_NodeSurfaces(model, node);
      const unsigned int count = R_NodeNumSurfaces(model, node);
      for (unsigned int i = 0; i < count; ++i, ++surf) {
        const mextrasurf_t *info = surf->info;
        if (info == nullptr) continue;
        vec3_t impact;
        const mplane_t *plane = surf->plane;
        // The light is moved onto the plane by its distance d, straight along the axis for axial
        // planes.
        if (plane->type < 3) {
          VectorCopy(light->origin, impact);
          impact[plane->type] -= d;
        } else {
          VectorMA(light->origin, -d, plane->normal, impact);
        }
        float st[2];
        for (int k = 0; k < 2; ++k) {
          float s = DotProduct(impact, info->lmvecs[k]) + info->lmvecs[k][3] - info->lightmapmins[k];
          // Gives the distance from the lightmap rectangle per axis: with extents 64, s 30 becomes
          // -0.5, s 80 becomes 16 and s -10 stays -10.
          if (s + 0.5f >= 0.0f) s = s + 0.5f < info->lightextents[k] ? -0.5f : s - info->lightextents[k];
          st[k] = s;
        }
        // Squared distance from the light to the nearest part of the lightmap, against the squared
        // radius.
        if (st[0] * st[0] + st[1] * st[1] + d * d < maxdist) {
          // The first light this frame replaces stale bits; later ones add theirs, so lights 0 and
          // 3 leave 0x9.
          if (surf->dlightframe == dlightframecount) {
            surf->dlightbits |= bit;
          } else {
            surf->dlightframe = dlightframecount;
            surf->dlightbits = bit;
          }
        }
      }
    }
    R_MarkLights(light, bit, R_NodeChild(model, node, 0), model, dlightframecount);
    node = R_NodeChild(model, node, 1);
  }
}

// Traces start to end through the BSP, near side first, so the first surface found is the one
// nearest start; p1f and p2f are the fractions of the original segment at start and end. Returns
// true with cv filled when a surface's lightmap covers the crossing point, false with cv zeroed
// otherwise.
qboolean R_RecursiveLightPoint(model_t *model, mnode_t *node, float p1f, float p2f, colorVec *cv, const vec3_t start,
                               const vec3_t end) {
  for (;;) {
    // A leaf or missing node ends this branch without a surface.
    if (node == nullptr || node->contents < 0) {
      cv->r = cv->g = cv->b = cv->a = 0;
      return false;
    }
    const float front = R_PlaneDistance(node->plane, start);
    const float back = R_PlaneDistance(node->plane, end);
    // Both ends on one side: descend that side without splitting.
    if ((front < 0.0f) == (back < 0.0f)) {
      node = R_NodeChild(model, node, front < 0.0f);
      continue;
    }

    // Front 30 and back -10 give 0.75, so mid lies three quarters of the way along.
    const float frac = front / (front - back);
    vec3_t mid;
    for (int k = 0; k < 3; ++k) mid[k] = start[k] + (end[k] - start[k]) * frac;
    const float midf = p1f + (p2f - p1f) * frac;

    // Anything hit on the near side before the plane takes precedence.
    if (R_RecursiveLightPoint(model, R_NodeChild(model, node, front < 0.0f), p1f, midf, cv, start, mid)) return true;

    VectorCopy(mid, g_trace_lightspot);
    msurface_t *surf = R_NodeSurfaces(model, node);
    const unsigned int count = R_NodeNumSurfaces(model, node);
    for (unsigned int i = 0; i < count; ++i, ++surf) {
      const mextrasurf_t *info = surf->info;
      // Surfaces flagged SURF_DRAWTILED or without extra info are never sampled.
      if ((surf->flags & SURF_DRAWTILED) != 0 || info == nullptr) continue;
      const float s = DotProduct(mid, info->lmvecs[0]) + info->lmvecs[0][3];
      const float t = DotProduct(mid, info->lmvecs[1]) + info->lmvecs[1][3];
      // The crossing point must lie within the surface's lightmap rectangle on both axes.
      if (s < info->lightmapmins[0] || t < info->lightmapmins[1]) continue;
      const float ds = s - info->lightmapmins[0];
      const float dt = t - info->lightmapmins[1];
      if (ds > info->lightextents[0] || dt > info->lightextents[1]) continue;

      cv->r = cv->g = cv->b = cv->a = 0;
      // A covering surface without samples still counts as a hit, in black.
      if (surf->samples == nullptr) return true;
      const int sample = gEngfuncs.Mod_SampleSizeForFace(surf);
      // Samples per row and column: extents 64 at sample size 16 give 5.
      const int smax = info->lightextents[0] / sample + 1;
      const int tmax = info->lightextents[1] / sample + 1;
      // A point of NaN (an entity standing nowhere) passed every test above: sample 0.
      const int column = Q_TruncateToInt(roundf(ds / sample));
      const int row = Q_TruncateToInt(roundf(dt / sample));
      const color24 *lm = surf->samples + (row * smax + column);
      g_trace_fraction = midf;
      // Up to four style layers, ended by 255, each smax*tmax samples after the previous; a sample
      // of 128 under a style of 256 adds 32768.
      for (int map = 0; map < 4 && surf->styles[map] != 255; ++map) {
        const unsigned int scale = static_cast<unsigned int>(g_lightstylevalue[surf->styles[map]]);
        cv->r += lm->r * scale;
        cv->g += lm->g * scale;
        cv->b += lm->b * scale;
        lm += smax * tmax;
      }
      return true;
    }

    // Nothing on this plane covered the point, so the far side is traced.
    return R_RecursiveLightPoint(model, R_NodeChild(model, node, front >= 0.0f), midf, p2f, cv, mid, end);
  }
}

// Traces the segment against each brush physent in turn, in that model's own space; 600 are
// scanned with extended lighting, else only the first. A lit hit returns at once, while a black
// hit only raises the bar so later entities must be hit nearer.
colorVec R_LightVecInternal(const vec3_t start, const vec3_t end, vec3_t lspot, vec3_t lvec) {
  const int maxEnts = r_lighting_extended.value != 0.0f ? 600 : 1;
  float last = 1.0f;
  colorVec none = {0, 0, 0, 0};

  for (int i = 0; i < maxEnts; ++i) {
    physent_t *pe = gEngfuncs.EV_GetPhysent(i);
    // A null physent ends the scan.
    if (pe == nullptr) break;
    model_t *model = pe->model;
    if (model == nullptr || model->type != mod_brush) continue;

    vec3_t offset, s, e;
    // Offsetting by origin plus clip mins, and undoing any rotation, puts the segment in model
    // space.
    VectorAdd(pe->origin, model->hulls[0].clip_mins, offset);
    if (pe->angles[0] != 0.0f || pe->angles[1] != 0.0f || pe->angles[2] != 0.0f) {
      matrix4x4 m;
      Matrix4x4_CreateFromEntity(m, pe->angles, offset, 1.0f);
      Matrix4x4_VectorITransform(m, start, s);
      Matrix4x4_VectorITransform(m, end, e);
    } else {
      VectorSubtract(start, offset, s);
      VectorSubtract(end, offset, e);
    }

    VectorClear(g_trace_lightspot);
    VectorClear(g_trace_lightvec);
    g_trace_fraction = 1.0f;
    colorVec cv;
    if (!R_RecursiveLightPoint(model, model->nodes + model->hulls[0].firstclipnode, 0.0f, 1.0f, &cv, s, e)) continue;
    if (g_trace_fraction < last) {
      if (lspot != nullptr) VectorCopy(g_trace_lightspot, lspot);
      if (lvec != nullptr) {
        VectorCopy(g_trace_lightvec, lvec);
        const float length = sqrtf(DotProduct(lvec, lvec));
        if (length > 0.0f) VectorScale(lvec, 1.0f / length, lvec);
      }
      colorVec c;
      // Shifting by 8 undoes the 256 scale of style values: 32768 becomes 128, and anything over
      // 65535 saturates to 255.
      c.r = cv.r > 65535 ? 255 : cv.r >> 8;
      c.g = cv.g > 65535 ? 255 : cv.g >> 8;
      c.b = cv.b > 65535 ? 255 : cv.b >> 8;
      c.a = 0;
      if (c.r + c.g + c.b != 0) return c;
      last = g_trace_fraction;
    }
  }
  return none;
}

// Clears both outputs; a world without light reads white. With extended lighting and both outputs
// given, a black result retries with the segment reversed.
colorVec R_LightVec(const float *start, const float *end, float *lspot, float *lvec) {
  if (lspot != nullptr) VectorClear(lspot);
  if (lvec != nullptr) VectorClear(lvec);
  const colorVec white = {255, 255, 255, 0};
  colorVec c = R_WorldHasLight() ? R_LightVecInternal(start, end, lspot, lvec) : white;
  if (r_lighting_extended.value != 0.0f && lspot != nullptr && lvec != nullptr && c.r + c.g + c.b == 0) {
    VectorClear(lspot);
    VectorClear(lvec);
    c = R_WorldHasLight() ? R_LightVecInternal(end, start, lspot, lvec) : white;
  }
  return c;
}

colorVec R_LightPoint(const vec3_t point) {
  if (!R_WorldHasLight()) return colorVec{255, 255, 255, 0};
  vec3_t end;
  VectorCopy(point, end);
  end[2] -= 2048.0f;
  // Samples the light straight down for 2048 units.
  return R_LightVecInternal(point, end, nullptr, nullptr);
}

namespace {

// Model flags read for the entity light: a studio model lit by the sky alone, and one
// whose directional light is softened.
constexpr int STUDIO_FORCE_SKYLIGHT = 0x400;
constexpr int STUDIO_AMBIENT_LIGHT = 0x100;
constexpr int EF_INVLIGHT = 0x10;
// Sideways offset of the four probes used to estimate light direction from brightness.
constexpr float kLightSampleStep = 16.0f;

float R_Brightness(const vec3_t start, const vec3_t end, float dx, float dy) {
  vec3_t s, e;
  VectorCopy(start, s);
  VectorCopy(end, e);
  s[0] += dx, s[1] += dy, e[0] += dx, e[1] += dy;
  const colorVec c = R_LightVec(s, e, nullptr, nullptr);
  // Average of the three channels: 255, 255, 255 gives 765 / 768, about 0.996.
  return static_cast<float>(c.r + c.g + c.b) / 768.0f;
}

}  // namespace

// Fills plight with ambient and directional light, normalised colour and unit direction, and
// stores the sampled floor colour on the entity.
void R_EntityDynamicLight(cl_entity_t *ent, alight_t *plight, qboolean drawWorld, double time, vec3_t lightspot,
                          vec3_t lightvec) {
  if (plight == nullptr || ent == nullptr) return;
  vec3_t light_dir;
  if (!drawWorld || r_fullbright->value != 0.0f || (ent->curstate.effects & EF_FULLBRIGHT) != 0) {
    // Unlit cases get flat ambient light from straight above.
    plight->ambientlight = 192;
    plight->shadelight = 0;
    VectorSet(plight->color, 1.0f, 1.0f, 1.0f);
    if (plight->plightvec != nullptr) VectorSet(plight->plightvec, 0.0f, 0.0f, -1.0f);
    return;
  }

  // With EF_INVLIGHT the trace starts 8 units below the origin and runs 2048 up; otherwise it
  // starts 8 above and runs 2048 down.
  const bool from_above = (ent->curstate.effects & EF_INVLIGHT) != 0;
  const float dist = from_above ? 2048.0f : -2048.0f, sign = from_above ? 1.0f : -1.0f,
              lift = from_above ? 8.0f : -8.0f;
  vec3_t start, end;
  VectorCopy(ent->origin, start);
  start[2] -= lift;
  VectorCopy(start, end);
  end[2] += dist;
  VectorSet(light_dir, 0.0f, 0.0f, sign);

  vec3_t scratch_spot, scratch_vec;
  // Scratch vectors stand in for null outputs, so R_LightVec always gets both and the reversed
  // retry and the zero-vector test still work.
  float *spot = lightspot != nullptr ? lightspot : scratch_spot;
  float *vec = lightvec != nullptr ? lightvec : scratch_vec;
  float color[3] = {0, 0, 0};
  unsigned int alpha = 0;
  bool sky_only = false;
  float gradient_z = sign;

  const movevars_t *mv = gp_movevars;
  if (mv != nullptr && mv->skycolor_r + mv->skycolor_g + mv->skycolor_b != 0.0f) {
    const vec3_t skyvec = {mv->skyvec_x, mv->skyvec_y, mv->skyvec_z};
    vec3_t far;
    // Traces away from the sky vector to see whether sky lies behind the entity.
    VectorMA(start, (R_HostFeatures() & ENGINE_WRITE_LARGE_COORD) != 0 ? -65536.0f : -8192.0f, skyvec, far);
    pmtrace_t trace = gEngfuncs.CL_TraceLine(start, far, 8);
    msurface_t *surf = gEngfuncs.EV_TraceSurface(trace.ent > 0 ? trace.ent : 0, start, far);
    const bool forced =
        ent->model != nullptr && ent->model->type == mod_studio && (ent->model->flags & STUDIO_FORCE_SKYLIGHT) != 0;
    if (forced || (surf != nullptr && (surf->flags & SURF_DRAWSKY) != 0)) {
      color[0] = static_cast<float>(Q_TruncateToInt(mv->skycolor_r));
      color[1] = static_cast<float>(Q_TruncateToInt(mv->skycolor_g));
      color[2] = static_cast<float>(Q_TruncateToInt(mv->skycolor_b));
      // A sky colour that truncates to zero falls back to the lightmap, but along the sky vector,
      // with its z in the gradient.
      if (color[0] + color[1] + color[2] != 0.0f) {
        VectorCopy(skyvec, light_dir);
        sky_only = true;
      } else {
        VectorMA(start, 2048.0f, skyvec, end);
        gradient_z = skyvec[2];
      }
    }
  }

  if (!sky_only) {
    const colorVec c = R_LightVec(start, end, spot, vec);
    color[0] = static_cast<float>(c.r);
    color[1] = static_cast<float>(c.g);
    color[2] = static_cast<float>(c.b);
    alpha = c.a;
    // A zero light vector means direction comes from the brightness gradient: (A+D)-(B+C) is the
    // -x side minus the +x side, so A=D=0.5 and B=C=0.3 give x 0.4, y 0.
    if (VectorIsNull(vec)) {
      const float A = R_Brightness(start, end, -kLightSampleStep, -kLightSampleStep);
      const float B = R_Brightness(start, end, kLightSampleStep, -kLightSampleStep);
      const float C = R_Brightness(start, end, kLightSampleStep, kLightSampleStep);
      const float D = R_Brightness(start, end, -kLightSampleStep, kLightSampleStep);
      VectorSet(light_dir, A - B - C + D, A + B - C - D, gradient_z);
      const float length = sqrtf(DotProduct(light_dir, light_dir));
      if (length > 0.0f) VectorScale(light_dir, 1.0f / length, light_dir);
    } else {
      VectorCopy(vec, light_dir);
    }
  }

  // iuser[3] is in tenths, 10 being unchanged: 20 turns 100 into 200.
  if (ent->curstate.renderfx == kRenderFxLightMultiplier && ent->curstate.iuser[3] != 10) {
    for (float &channel : color)
      channel = static_cast<float>(Q_TruncateToInt(ent->curstate.iuser[3] / 10.0f * channel));
  }
  // Through int: a negative multiplier (the server's) gives a negative colour, whose direct
  // conversion to unsigned is undefined.
  ent->cvFloorColor.r = static_cast<unsigned int>(Q_TruncateToInt(color[0]));
  ent->cvFloorColor.g = static_cast<unsigned int>(Q_TruncateToInt(color[1]));
  ent->cvFloorColor.b = static_cast<unsigned int>(Q_TruncateToInt(color[2]));
  ent->cvFloorColor.a = alpha;

  // Direction length becomes the brightest channel; with no light total is 1.
  float total = fmaxf(fmaxf(color[0], color[1]), color[2]);
  if (total != 0.0f)
    VectorScale(light_dir, total, light_dir);
  else
    total = 1.0f;

  if (gp_dlights != nullptr && r_dynamic->value != 0.0f) {
    for (int i = 0; i < MAX_DLIGHTS; ++i) {
      const dlight_t *l = &gp_dlights[i];
      // Lights whose die time is before the given time are skipped.
      if (l->die < time) continue;
      vec3_t v;
      VectorSubtract(ent->origin, l->origin, v);
      const float len = sqrtf(DotProduct(v, v));
      const float add = l->radius - len;
      if (add <= 0.0f) continue;
      total += add;
      // Adds a vector from the light toward the entity of length add: radius 200 at 150 away adds
      // 50, plus colour times 50/256.
      VectorMA(light_dir, len > 1.0f ? add / len : add, v, light_dir);
      color[0] += l->color.r * add / 256.0f;
      color[1] += l->color.g * add / 256.0f;
      color[2] += l->color.b * add / 256.0f;
    }
  }

  float scale;
  if (ent->model != nullptr && ent->model->type == mod_alias) {
    scale = 0.9f;
  } else if (ent->model != nullptr && ent->model->type == mod_studio &&
             (ent->model->flags & STUDIO_AMBIENT_LIGHT) != 0) {
    scale = 0.6f;
  } else {
    scale = fmaxf(v_direct->value, 0.75f);  // below 0.75 raised to it, anything else as it is
  }
  VectorScale(light_dir, scale, light_dir);

  // Direction length is the shade light, the rest the ambient, capped at 128; total 300 with
  // length 200 gives ambient 100, and as 300 reaches 256 shade becomes 155.
  const float length = sqrtf(DotProduct(light_dir, light_dir));
  plight->shadelight = Q_TruncateToInt(length);
  plight->ambientlight = Q_TruncateToInt(total - plight->shadelight);
  if (plight->ambientlight > 128) plight->ambientlight = 128;
  if (static_cast<long long>(plight->ambientlight) + plight->shadelight >= 256)
    plight->shadelight = Q_TruncateToInt(255.0 - plight->ambientlight);

  // Colour is normalised so the brightest channel is 1.
  const float top = fmaxf(fmaxf(color[0], color[1]), color[2]);
  if (top == 0.0f)
    VectorSet(plight->color, 1.0f, 1.0f, 1.0f);
  else
    VectorSet(plight->color, color[0] / top, color[1] / top, color[2] / top);
  if (plight->plightvec != nullptr) {
    if (length > 0.0f)
      VectorScale(light_dir, 1.0f / length, plight->plightvec);
    else
      VectorClear(plight->plightvec);
  }
}
