/*
 * Serves the event interface's trace and prediction slots over the box world. SetTraceHull and
 * SetSolidPlayers store their choices in the EventEngine state, and PlayerTrace reads them on
 * every sweep. PushPMStates and PopPMStates keep a nesting count, and the last pop clears the
 * unsolid player; these prediction calls are written to the effects log as lines. VisTraceLine
 * answers from one file-level trace, either by tracing or from a fraction a scenario set.
 */
#include "host/events/event_traces.h"

#include "host/core/console.h"
#include "host/core/engine.h"
#include "host/events/event_engine.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"

namespace host::event_traces {

namespace {

// A hull outside 0..3 gives a default HullBox. Otherwise the box sizes come from the movement
// record's player_mins and player_maxs for that hull.
HullBox HullNumbered(int hull) {
  const playermove_t &record = PlayerMoveRecord();
  HullBox box;
  if (hull < 0 || hull > 3) return box;
  for (int i = 0; i < 3; ++i) {
    box.mins[i] = record.player_mins[hull][i];
    box.maxs[i] = record.player_maxs[hull][i];
  }
  return box;
}

// The physics entity index of the player left out of the solid players, -1 for none.
int UnsolidPlayerIndex() {
  // The stored player is a 0-based slot and matches the player entity numbered one higher; for
  // example, 0 matches entity number 1. The scan starts at index 1, so entry 0 is never returned.
  const int player = EventEngine().unsolid_player;
  if (player < 0) return -1;
  const auto &entities = World().Entities();
  for (size_t i = 1; i < entities.size(); ++i) {
    if (entities[i].player != 0 && entities[i].number == player + 1) return static_cast<int>(i);
  }
  return -1;
}

void Note(std::string line) { EventEngine().effects.push_back(std::move(line)); }

}  // namespace

void SetTraceHull(int hull) { EventEngine().trace_hull = hull; }

// If any pointer is null, the call faults and the trace is left unwritten.
void PlayerTrace(float *start, float *end, int traceflags, int ignore_pe, pmtrace_t *trace) {
  if (start == nullptr || end == nullptr || trace == nullptr) {
    Engine().calls.Fault("EV_PlayerTrace was given a null start, end or trace");
    return;
  }
  // The player left out of the solid players (the shooter) is passed through unless the
  // caller names an entity to ignore itself.
  const int ignore = ignore_pe >= 0 ? ignore_pe : UnsolidPlayerIndex();
  *trace = World().Trace(start, end, HullNumbered(EventEngine().trace_hull), ignore, traceflags);
}

// Returns the hit entity's number, not its list index; -1 for a null trace or an index out of
// range.
int IndexFromTrace(pmtrace_t *trace) {
  if (trace == nullptr) return -1;
  const auto &entities = World().Entities();
  if (trace->ent < 0 || static_cast<size_t>(trace->ent) >= entities.size()) return -1;
  return entities[static_cast<size_t>(trace->ent)].number;
}

// The entity lists are refreshed first so the physents match the current entities. Valid indices
// are 0 to numphysent - 1; any other index gives nullptr.
physent_t *GetPhysent(int index) {
  RefreshEntityLists();
  playermove_t &record = PlayerMoveRecord();
  if (index < 0 || index >= record.numphysent) return nullptr;
  return &record.physents[index];
}

const char *TraceTexture(int ground, const float *start, const float *end) {
  if (start == nullptr || end == nullptr) return nullptr;
  return World().TextureHit(ground, start, end);
}

void SetUpPlayerPrediction(int dopred, int include_local) {
  Note(Format("EV_SetUpPlayerPrediction %d %d", dopred, include_local));
}

void PushPMStates() {
  ++EventEngine().pushed_states;
  Note("EV_PushPMStates");
}

// The pop is logged even when nothing is pushed; then it faults and the count stays at 0. The
// unsolid player is cleared only by the outermost pop, so nested pushes keep it.
void PopPMStates() {
  Note("EV_PopPMStates");
  if (EventEngine().pushed_states == 0) {
    Engine().calls.Fault("EV_PopPMStates without a pushed state");
    return;
  }
  if (--EventEngine().pushed_states == 0) EventEngine().unsolid_player = -1;
}

void SetSolidPlayers(int player) {
  EventEngine().unsolid_player = player;
  Note(Format("EV_SetSolidPlayers %d", player));
}

namespace {

std::optional<float> g_vis_fraction;  // set by a scenario
pmtrace_t g_vis_trace;                // the answer, until the next trace

}  // namespace

// The returned pointer always refers to the same static trace, which the next call overwrites.
// Null input answers fraction 1 without tracing. With a set fraction, the end position is
// interpolated: start 0, end 100 and fraction 0.25 give 25, with no entity hit (-1).
pmtrace_t *VisTraceLine(float *start, float *end, int flags) {
  g_vis_trace = pmtrace_t{};
  if (start == nullptr || end == nullptr) {
    Engine().calls.Fault("EV_VisTraceLine was given a null start or end");
    g_vis_trace.fraction = 1.0f;
    return &g_vis_trace;
  }
  if (!g_vis_fraction) {
    g_vis_trace = World().Trace(start, end, HullBox{}, -1, flags);
    return &g_vis_trace;
  }
  g_vis_trace.fraction = *g_vis_fraction;
  for (int k = 0; k < 3; ++k) g_vis_trace.endpos[k] = start[k] + (end[k] - start[k]) * *g_vis_fraction;
  g_vis_trace.ent = -1;
  return &g_vis_trace;
}

void SetVisTraceFraction(std::optional<float> fraction) { g_vis_fraction = fraction; }

}  // namespace host::event_traces
