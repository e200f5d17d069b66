// The shapes of a beam: the noisy segmented line (also the hose), torus, disk, cylinder,
// ring and the trail that follows an entity. Each emits immediate-mode vertices with
// texture coordinates that scroll along the beam, in the colour the beam has set.
#include <string.h>

#include "glrender/gl_triapi.h"
#include "glrender/r_efx.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

namespace {

// Shared by the sine and torus phase terms; π appears as both half and whole turns, so a fraction
// of 0..1 times 2π is one full circle.
constexpr float kPi = 3.14159265358979f;
// Cap on the segment count of the noisy line and the round shapes; noise samples are read as
// rgNoise[(index >> 16) & 63], so no more than 64 distinct samples.
constexpr int kNoiseDivisions = 64;

// One point of the segmented line: its displaced position, the v texture coordinate there and the
// full strip width, which R_DrawSegs sets to twice the beam width.
struct beamseg_t {
  vec3_t pos;
  float texcoord;
  float width;
};

float FastInvSqrt(float x) {
  const float half = 0.5f * x;
  int32_t bits;
  memcpy(&bits, &x, sizeof(bits));
  bits = 0x5f3759df - (bits >> 1);
  float y;
  memcpy(&y, &bits, sizeof(y));
  return y * (1.5f - half * y * y);
}

// A zero vector is left as it is, since its reciprocal square root cannot be formed.
void FastNormalize(vec3_t v) {
  const float sq = DotProduct(v, v);
  if (sq == 0.0f) return;
  VectorScale(v, FastInvSqrt(sq), v);
}

// Side of a strip point from the screen direction between two points.
void ScreenNormal(const vec3_t from, const vec3_t to, bool up_first, vec3_t normal) {
  float tx, ty;
  // tx and ty are the unit on-screen direction from one point to the next; the world-space side
  // vector mixes the view's up and right axes by them, and up_first only changes the sign of the
  // up term.
  R_ScreenDirection(from, to, &tx, &ty);
  for (int i = 0; i < 3; ++i)
    normal[i] = up_first ? RI.vup[i] * tx + RI.vright[i] * ty : RI.vright[i] * ty - RI.vup[i] * tx;
}

// Fixed-point step through the noise table with 16 fraction bits: over segments-1 steps the index
// reaches about 63 << 16, so index >> 16 sweeps the table once. With div = 1/63 the step is about
// 65536, one sample per segment.
int NoiseStep(float div) { return Q_TruncateToInt(63.0 * div * 65536.0); }

void Vertex(float s, float t, const vec3_t pos) {
  pglTexCoord2f(s, t);
  pglVertex3fv(pos);
}

// Emits pos pushed scale units along normal; callers pass plus and minus half the width to make
// the two edges of a strip.
void EmitSide(float s, float t, const vec3_t pos, const vec3_t normal, float scale) {
  vec3_t v;
  VectorMA(pos, scale, normal, v);
  Vertex(s, t, v);
}

}  // namespace

void R_ScreenDirection(const vec3_t from, const vec3_t to, float *tx, float *ty) {
  vec3_t a, b;
  TriWorldToScreen(from, a);
  TriWorldToScreen(to, b);
  *tx = b[0] - a[0];
  *ty = b[1] - a[1];
  // When both points project to the same screen spot, the zero direction is returned unscaled
  // instead of dividing by zero.
  const float length = sqrtf(*tx * *tx + *ty * *ty);
  if (length != 0.0f) {
    *tx /= length;
    *ty /= length;
  }
}

void R_SegmentBox(const vec3_t start, const vec3_t end, float thickness, vec3_t mins, vec3_t maxs) {
  for (int i = 0; i < 3; ++i) {
    mins[i] = start[i] < end[i] ? start[i] : end[i];
    maxs[i] = start[i] < end[i] ? end[i] : start[i];
    // An axis on which both ends coincide is widened to the given thickness so the box has extent
    // there; start.z = end.z = 10 with thickness 1 gives 10..11.
    if (mins[i] == maxs[i]) maxs[i] = start[i] + thickness;
  }
}

void R_BeamComputePerpendicular(const vec3_t delta, vec3_t perp) {
  vec3_t dir;
  VectorCopy(delta, dir);
  VectorNormalize(dir);
  // Perpendicular to both the beam and the view direction, so plain noise pushes points sideways
  // across the screen.
  CrossProduct(RI.vforward, dir, perp);
  VectorNormalize(perp);
}

void R_BeamComputeNormal(const vec3_t start, const vec3_t next, vec3_t normal) {
  vec3_t along, toview;
  VectorSubtract(start, next, along);
  VectorSubtract(start, RI.rvp.vieworigin, toview);
  // The normal is perpendicular to the segment and to the line to the viewer, so each strip edge
  // lies across the beam as seen from the camera.
  CrossProduct(along, toview, normal);
  FastNormalize(normal);
}

int R_DrawSegs(vec3_t source, vec3_t delta, float width, float scale, float freq, float speed, int segments,
               int flags) {
  // A strip needs at least two points; anything less draws nothing and returns 0.
  if (segments < 2) return 0;
  float length = VectorLength(delta);
  const float max_width = width * 0.5f * 1.414f;
  float div = 1.0f / (segments - 1);
  // Segments shorter than max_width are merged: length 100, width 20 and 20 segments give 100/19 ≈
  // 5.3 < 14.14, so segments becomes trunc(100/14.14) + 1 = 8.
  if (length * div < max_width) {
    segments = Q_TruncateToInt(length / max_width) + 1;
    if (segments < 2) segments = 2;
  }
  if (segments > kNoiseDivisions) segments = kNoiseDivisions;
  div = 1.0f / (segments - 1);
  // From here length is in hundreds of units, so v grows by 1 per 100 units of beam and the
  // texture repeats at that spacing.
  length *= 0.01f;
  const float vStep = length * div;
  // The starting v scrolls with freq * speed and is wrapped by fmodf.
  float vLast = fmodf(freq * speed, 1.0f);
  // Sine noise needs at least 16 points, scales amplitude by 100 and reuses length as segments *
  // 0.1, the number of half periods along the beam: 16 points give 1.6π.
  if (flags & FBEAM_SINENOISE) {
    if (segments < 16) {
      segments = 16;
      div = 1.0f / 15.0f;
    }
    scale *= 100.0f;
    length = segments * 0.1f;
  } else {
    // Fractal noise grows with the beam: a 200-unit beam multiplies the amplitude by 4.
    scale *= length * 2.0f;
  }
  const int noiseStep = NoiseStep(div);
  int noiseIndex = 0;
  // With FBEAM_SHADEIN the first point starts dark.
  float brightness = (flags & FBEAM_SHADEIN) ? 0.0f : 1.0f;
  vec3_t perp;
  R_BeamComputePerpendicular(delta, perp);

  int emitted = 0;
  beamseg_t cur{}, prev{};
  vec3_t lastNormal = {0, 0, 0};
  float prevBrightness = brightness;
  pglBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < segments; ++i) {
    const float fraction = i * div;
    VectorMA(source, fraction, delta, cur.pos);
    if (scale != 0.0f) {
      // The integer part of noiseIndex picks the sample; the mask keeps it inside the 64 used
      // entries.
      const float f = rgNoise[(noiseIndex >> 16) & 63] * scale;
      if (flags & FBEAM_SINENOISE) {
        // Sine noise circles the point in the screen plane, up by sin and right by cos.
        const float s = sinf(fraction * kPi * length + freq), c = cosf(fraction * kPi * length + freq);
        VectorMA(cur.pos, f * s, RI.vup, cur.pos);
        VectorMA(cur.pos, f * c, RI.vright, cur.pos);
      } else {
        VectorMA(cur.pos, f, perp, cur.pos);
      }
    }
    cur.width = width * 2.0f;
    cur.texcoord = vLast;
    // Each point is emitted one iteration late, because its normal averages the segments before
    // and after it.
    if (i > 0) {
      vec3_t normal, averaged;
      R_BeamComputeNormal(prev.pos, cur.pos, normal);
      // The first point has only one neighbouring segment, so its normal is used alone.
      if (i == 1) {
        VectorCopy(normal, averaged);
      } else {
        VectorAdd(normal, lastNormal, averaged);
        VectorScale(averaged, 0.5f, averaged);
        FastNormalize(averaged);
      }
      VectorCopy(normal, lastNormal);
      // The delayed point is lit with the brightness computed at its own fraction, not the current
      // one.
      TriBrightness(prevBrightness);
      EmitSide(0.0f, prev.texcoord, prev.pos, averaged, prev.width * 0.5f);
      TriBrightness(prevBrightness);
      EmitSide(1.0f, prev.texcoord, prev.pos, averaged, -prev.width * 0.5f);
      emitted += 2;
    }
    prev = cur;
    // Shading in and out together makes a ramp that peaks at the middle: fraction 0.25 gives 0.25,
    // 0.75 gives 0.25.
    if ((flags & FBEAM_SHADEIN) && (flags & FBEAM_SHADEOUT))
      brightness = fraction < 0.5f ? fraction : 1.0f - fraction;
    else if (flags & FBEAM_SHADEIN)
      brightness = fraction;
    else if (flags & FBEAM_SHADEOUT)
      brightness = 1.0f - fraction;
    prevBrightness = brightness;
    // The last point has no following segment, so it takes the last segment's normal, and v and
    // the noise index stop advancing.
    if (i == segments - 1) {
      TriBrightness(brightness);
      EmitSide(0.0f, cur.texcoord, cur.pos, lastNormal, cur.width * 0.5f);
      TriBrightness(brightness);
      EmitSide(1.0f, cur.texcoord, cur.pos, lastNormal, -cur.width * 0.5f);
      emitted += 2;
    } else {
      vLast += vStep;
      noiseIndex += noiseStep;
    }
  }
  pglEnd();
  // Two vertices per point, so a successful call returns 2 * segments.
  return emitted;
}

namespace {

// The settings the round shapes share.
struct RoundShape {
  // segments is clamped to 2..64, div is the fraction per step, vStep the v increase per step,
  // vLast the starting v, and length the beam length in hundreds of units.
  int segments;
  float div, vStep, vLast, length;
};

bool RoundSetup(const vec3_t delta, float freq, float speed, int segments, RoundShape *out) {
  if (segments > kNoiseDivisions) segments = kNoiseDivisions;
  // Fewer than 2 segments makes the caller draw nothing.
  if (segments < 2) return false;
  out->segments = segments;
  out->length = VectorLength(delta) * 0.01f;
  // A short beam still gets half a texture repeat: length 20 gives 0.2, raised to 0.5.
  if (out->length < 0.5f) out->length = 0.5f;
  out->div = 1.0f / (segments - 1);
  out->vStep = out->length * out->div;
  out->vLast = fmodf(freq * speed, 1.0f);
  return true;
}

}  // namespace

int R_DrawTorus(vec3_t source, vec3_t delta, float width, float scale, float freq, float speed, int segments) {
  RoundShape r;
  if (!RoundSetup(delta, freq, speed, segments, &r)) return 0;
  scale *= r.length;
  const int noiseStep = NoiseStep(r.div);
  int noiseIndex = 0, emitted = 0;
  vec3_t last = {0, 0, 0};
  pglBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < r.segments; ++i) {
    const float fraction = i * r.div;
    const float s = sinf(fraction * 2.0f * kPi), c = cosf(fraction * 2.0f * kPi);
    // A circle of radius freq * delta[2] in the horizontal plane at the source's height, so it
    // grows as freq advances.
    vec3_t point = {s * freq * delta[2] + source[0], c * freq * delta[2] + source[1], source[2]};
    if (scale != 0.0f) {
      const float f = rgNoise[(noiseIndex >> 16) & 63] * scale;
      VectorMA(point, f, RI.vup, point);
      VectorMA(point, f * cosf(fraction * kPi * 3.0f + freq), RI.vright, point);
    }
    // The first point only seeds last, since its side direction needs a following point; the strip
    // has 2 * (segments - 1) vertices.
    if (i > 0) {
      vec3_t normal;
      ScreenNormal(last, point, false, normal);
      r.vLast += r.vStep;
      // width is applied to each side, so the strip is 2 * width across.
      EmitSide(1.0f, r.vLast, point, normal, -width);
      EmitSide(0.0f, r.vLast, point, normal, width);
      emitted += 2;
    }
    VectorCopy(point, last);
    noiseIndex += noiseStep;
  }
  pglEnd();
  return emitted;
}

namespace {

// The strip of a disk or cylinder: an inner and an outer point per step round the circle,
// each with its brightness.
template <typename Points>
int RoundStrip(RoundShape r, float inner_brightness, Points points) {
  // r is a copy, so advancing vLast here leaves the caller's value alone.
  int emitted = 0;
  pglBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < r.segments; ++i) {
    const float fraction = i * r.div;
    vec3_t inner, outer;
    points(sinf(fraction * 2.0f * kPi), cosf(fraction * 2.0f * kPi), inner, outer);
    // Inner vertices take s = 1 and the given brightness, outer ones s = 0 and full brightness.
    TriBrightness(inner_brightness);
    Vertex(1.0f, r.vLast, inner);
    TriBrightness(1.0f);
    Vertex(0.0f, r.vLast, outer);
    r.vLast += r.vStep;
    emitted += 2;
  }
  pglEnd();
  return emitted;
}

}  // namespace

int R_DrawDisk(vec3_t source, vec3_t delta, float width, float scale, float freq, float speed, int segments) {
  (void)scale;
  RoundShape r;
  if (!RoundSetup(delta, freq, speed, segments, &r)) return 0;
  const float period = width * 0.1f;
  // The disk's radius cycles with freq: width 100 gives period 10, freq 23 leaves 3, and delta[2]
  // = 5 makes radius 15; a zero period keeps radius 0.
  const float w = (period != 0.0f ? fmodf(freq, period) : 0.0f) * delta[2];
  return RoundStrip(r, 1.0f, [&](float s, float c, vec3_t inner, vec3_t outer) {
    VectorCopy(source, inner);
    VectorSet(outer, s * w + source[0], c * w + source[1], source[2]);
  });
}

int R_DrawCylinder(vec3_t source, vec3_t delta, float width, float scale, float freq, float speed, int segments) {
  (void)scale;
  RoundShape r;
  if (!RoundSetup(delta, freq, speed, segments, &r)) return 0;
  return RoundStrip(r, 0.0f, [&](float s, float c, vec3_t top, vec3_t bottom) {
    // The top ring sits width above the source and the bottom ring width below, with a radius
    // larger by freq * width; inner brightness 0 fades the top edge out.
    VectorSet(top, s * freq * delta[2] + source[0], c * freq * delta[2] + source[1], source[2] + width);
    VectorSet(bottom, s * freq * (delta[2] + width) + source[0], c * freq * (delta[2] + width) + source[1],
              source[2] - width);
  });
}

int R_DrawRing(vec3_t source, vec3_t delta, float width, float scale, float freq, float speed, int segments) {
  float length = VectorLength(delta) * 0.01f * kPi;
  if (length < 0.5f) length = 0.5f;
  float vLast = fmodf(speed * freq, 1.0f);
  scale = scale * length * 0.125f;
  // The ring's centre is the midpoint of the beam and its radius half the beam length.
  VectorScale(delta, 0.5f, delta);
  vec3_t center;
  VectorAdd(source, delta, center);
  const float radius = VectorLength(delta);
  if (tr.worldmodel == nullptr) return 0;
  // Culled with a box the ring's radius wide and scale tall.
  const vec3_t mins = {center[0] - radius, center[1] - radius, center[2] - scale};
  const vec3_t maxs = {center[0] + radius, center[1] + radius, center[2] + scale};
  if (R_BeamCull(mins, maxs, false)) return 0;

  // xaxis is perpendicular to the beam in the horizontal plane, scaled to the radius; yaxis, the
  // halved delta, already has that length. A vertical delta leaves xaxis zero.
  vec3_t xaxis = {delta[1], -delta[0], 0.0f}, yaxis;
  const float flat = sqrtf(delta[0] * delta[0] + delta[1] * delta[1]);
  if (flat != 0.0f) VectorScale(xaxis, radius / flat, xaxis);
  VectorCopy(delta, yaxis);

  // About π points per segment, at most 512: 20 segments give 62.
  int points = Q_TruncateToInt(segments * kPi);
  if (points > 512) points = 512;
  if (points < 2) return 0;
  const float div = 1.0f / (points - 1);
  const float vStep = div * length * 0.125f;
  // The noise index sweeps the table eight times around the ring.
  const int noiseStep = NoiseStep(div) * 8;
  int noiseIndex = 0, countdown = points / 8, emitted = 0;
  vec3_t last = {0, 0, 0};
  pglBegin(GL_TRIANGLE_STRIP);
  // k runs to points, so the last fraction is points/(points-1), slightly past 1, overlapping the
  // start of the circle.
  for (int k = 0; k <= points; ++k) {
    const float fraction = k * div;
    const float s = sinf(fraction * 2.0f * kPi), c = cosf(fraction * 2.0f * kPi);
    const float f = scale * rgNoise[(noiseIndex >> 16) & 63];
    vec3_t point;
    VectorMA(center, s, yaxis, point);
    VectorMA(point, c, xaxis, point);
    VectorMA(point, f, RI.vup, point);
    // The sideways wobble goes through twelve full periods around the ring.
    VectorMA(point, f * cosf(fraction * kPi * 24.0f + freq), RI.vright, point);
    if (k > 0) {
      vec3_t normal;
      ScreenNormal(last, point, true, normal);
      vLast += vStep;
      EmitSide(1.0f, vLast, point, normal, -width);
      EmitSide(0.0f, vLast, point, normal, width);
      emitted += 2;
    }
    VectorCopy(point, last);
    noiseIndex += noiseStep;
    // Every eighth of the ring the noise table is refilled by FracNoise, while scale is non-zero.
    if (countdown <= 1 && scale != 0.0f) {
      FracNoise(rgNoise, kNoiseDivisions);
      countdown = points / 8;
    } else {
      --countdown;
    }
  }
  pglEnd();
  return emitted;
}

int R_DrawBeamFollow(BEAM *b, float frametime) {
  const double now = R_ClientTime();
  gEngfuncs.R_FreeDeadParticles(&b->particles);
  bool added = false;
  if (b->flags & FBEAM_STARTENTITY) {
    vec3_t to;
    // The trail, newest first, gets a new point when it is empty or its newest point lies 32 or
    // more units from the source; amplitude is the point's lifetime.
    bool wants = b->particles == nullptr;
    if (!wants) {
      VectorSubtract(b->particles->org, b->source, to);
      wants = VectorLength(to) >= 32.0f;
    }
    if (wants) {
      particle_t *p = gEngfuncs.CL_AllocParticleFast();
      if (p != nullptr) {
        VectorCopy(b->source, p->org);
        p->die = static_cast<float>(now + b->amplitude);
        VectorClear(p->vel);
        p->next = b->particles;
        b->particles = p;
        added = true;
      }
    }
  }
  particle_t *newest = b->particles;
  if (newest == nullptr) return 0;

  vec3_t to, prev;
  VectorSubtract(newest->org, b->source, to);
  particle_t *point = nullptr;
  // If no point was added and the source has moved off the newest point, the trail starts at the
  // source; otherwise it starts at the newest point and needs a second one.
  if (!added && VectorLength(to) != 0.0f) {
    VectorCopy(b->source, prev);
    point = newest;
  } else {
    VectorCopy(newest->org, prev);
    point = newest->next;
  }
  if (point == nullptr) return 0;

  // A zero amplitude falls back to 1 so the fades divide by a non-zero life.
  const float life = b->amplitude != 0.0f ? b->amplitude : 1.0f;
  vec3_t side;
  ScreenNormal(prev, point->org, true, side);
  VectorScale(side, b->width, side);
  float prevFade = (b->die - static_cast<float>(now)) / life;
  int emitted = 0;
  pglBegin(GL_QUADS);
  for (; point != nullptr; point = point->next) {
    vec3_t v;
    TriBrightness(prevFade);
    VectorSubtract(prev, side, v);
    Vertex(1.0f, 1.0f, v);
    VectorAdd(prev, side, v);
    Vertex(0.0f, 1.0f, v);
    ScreenNormal(prev, point->org, true, side);
    VectorScale(side, b->width, side);
    // Each quad fades from the earlier point's remaining life to the next one's, and the oldest
    // point is always fully faded.
    const float fade = point->next != nullptr ? (point->die - static_cast<float>(now)) / life : 0.0f;
    TriBrightness(fade);
    VectorAdd(point->org, side, v);
    Vertex(0.0f, 0.0f, v);
    VectorSubtract(point->org, side, v);
    Vertex(1.0f, 0.0f, v);
    emitted += 4;
    VectorCopy(point->org, prev);
    prevFade = fade;
  }
  pglEnd();
  // Points drift by their velocities only after drawing, so the change shows next frame.
  for (particle_t *p = b->particles; p != nullptr; p = p->next) VectorMA(p->org, frametime, p->vel, p->org);
  return emitted;
}
