// The event interface's traces: the box world swept with the hull the client chose, with
// the trace flags and the entity to ignore, and the questions asked of what a trace hit.
#pragma once

#include <optional>

#include "engine/player_move.h"

namespace host::event_traces {

void SetTraceHull(int hull);
void PlayerTrace(float *start, float *end, int traceflags, int ignore_pe, pmtrace_t *trace);
int IndexFromTrace(pmtrace_t *trace);
physent_t *GetPhysent(int index);
const char *TraceTexture(int ground, const float *start, const float *end);

void SetUpPlayerPrediction(int dopred, int include_local);
void PushPMStates();
void PopPMStates();
void SetSolidPlayers(int player);

// The renderer's visibility trace (a glow sprite's occlusion test): the box world swept
// with the point hull, or, once a scenario set one, that fraction of the way.
pmtrace_t *VisTraceLine(float *start, float *end, int flags);
// A fraction from 0 to 1 every visibility trace answers; none: trace the box world.
void SetVisTraceFraction(std::optional<float> fraction);

}  // namespace host::event_traces
