// The engine's side of the client's events: the event interface's traces over the box
// world with the prediction states around them, the hooks by script name and the
// dispatch of queued events, the temporary-entity pool, and the record of the sounds and
// effects the handlers asked for. InstallEventSlots puts these slots into every client
// engine table the stand-in engine builds.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/cdll_int.h"
#include "engine/event_api.h"
#include "engine/render_api.h"
#include "host/events/tempent_pool.h"

namespace host {

using EventHandler = void (*)(event_args_t *args);

struct EventEngineState {
  // The hull EV_PlayerTrace sweeps (the client's numbering: 2 is the point).
  int trace_hull = 0;
  // Prediction states pushed and not yet popped.
  int pushed_states = 0;
  // The player left out of the solid players (EV_SetSolidPlayers), -1 for none.
  int unsolid_player = -1;
  // The effects calls, prediction calls, view-model animations and developer lines, in
  // order ("CALL ARGS").
  std::vector<std::string> effects;
  // The handlers hooked by script name, in the order hooked.
  std::vector<std::pair<std::string, EventHandler>> hooks;
  // Events to hand to their handlers at the next frame, with their script.
  std::vector<std::pair<std::string, event_args_t>> pending;
  // Library playbacks of the engine's queue already moved to `pending`.
  size_t delivered = 0;
  // Decal names by decal number (entry n - 1).
  std::vector<std::string> decals;
  TempEntPool tempents{};
};

EventEngineState &EventEngine();

// Fills the event and effects slots of a client engine table whose sub-tables are in
// place; registers the engine's "r_decals".
void InstallEventSlots(cl_enginefunc_t *table);
// Records the render table's decal clearing before the renderer's own runs.
void InstallEventRenderSlots(render_api_t *table);

// Hands every queued event to the handler hooked for its script, in order: first what the
// libraries played back since the last call, then what a scenario queued. A script with
// no handler gives one console line; a handler that leaves prediction states pushed is a
// fault. Answers how many events were handed on.
int DispatchEvents();

}  // namespace host
