// The engine's effects as the renderer draws them: particles, tracers and beams, and
// what they share (the tracer colour table).
#pragma once

#include <math.h>

#include "engine/efx_records.h"
#include "glrender/r_local.h"

#define NUM_TRACER_COLORS 12
#define NUM_TRACER_SIZES 11
#define TRACER_COLOR_CVAR_SLOT 4

extern color24 gTracerColors[NUM_TRACER_COLORS];
extern const float gTracerSize[NUM_TRACER_SIZES];

static inline float VectorLength(const float *v) { return sqrtf(DotProduct(v, v)); }
static inline float VectorNormalize(float *v) {
  const float length = VectorLength(v);
  if (length != 0.0f) VectorScale(v, 1.0f / length, v);
  return length;
}
static inline void CrossProduct(const float *a, const float *b, float *out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The normalised screen direction from one point to another (0, 0 when they meet).
void R_ScreenDirection(const vec3_t from, const vec3_t to, float *tx, float *ty);
// The box of a segment; on an axis where both ends agree it is `thickness` thick.
void R_SegmentBox(const vec3_t start, const vec3_t end, float thickness, vec3_t mins, vec3_t maxs);

// A particle's half-size in the current view and its alpha now.
float R_ParticleSize(const particle_t *p, float partsize);
int R_ParticleAlpha(const particle_t *p);

// Beams. The geometry routines answer how many vertices they emitted.
extern float rgNoise[65];
void SineNoise(float *noise, int divs);
void FracNoise(float *noise, int divs);
qboolean R_BeamComputePoint(int beamEnt, vec3_t pt);
qboolean R_BeamRecomputeEndpoints(BEAM *pbeam);
qboolean R_BeamCull(const vec3_t start, const vec3_t end, qboolean pvsOnly);
void R_BeamDraw(BEAM *pbeam, float frametime);
void R_BeamDrawCustomEntity(cl_entity_t *ent);
int R_BeamSegmentsForLength(float length, float amplitude);
int R_DrawSegs(vec3_t source, vec3_t delta, float width, float scale, float freq, float speed, int segments, int flags);
int R_DrawTorus(vec3_t source, vec3_t delta, float width, float scale, float freq, float speed, int segments);
int R_DrawDisk(vec3_t source, vec3_t delta, float width, float scale, float freq, float speed, int segments);
int R_DrawCylinder(vec3_t source, vec3_t delta, float width, float scale, float freq, float speed, int segments);
int R_DrawRing(vec3_t source, vec3_t delta, float width, float scale, float freq, float speed, int segments);
int R_DrawBeamFollow(BEAM *pbeam, float frametime);
