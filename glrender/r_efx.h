// The engine's effects as the renderer draws them: particles, tracers and beams, and
// what they share (the tracer colour table, saturating conversions of values the
// engine or a server sets).
#pragma once

#include <math.h>

#include "engine/efx_records.h"
#include "glrender/r_local.h"

#define NUM_TRACER_COLORS 12
#define NUM_TRACER_SIZES 11
#define TRACER_COLOR_CVAR_SLOT 4

extern color24 gTracerColors[NUM_TRACER_COLORS];
extern const float gTracerSize[NUM_TRACER_SIZES];

// A float to int that saturates at the int range; NaN becomes 0.
static inline int R_SaturateInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return (-2147483647 - 1);
  return (int)value;
}

// A particle's half-size in the current view and its alpha now.
float R_ParticleSize(const particle_t *p, float partsize);
int R_ParticleAlpha(const particle_t *p);
