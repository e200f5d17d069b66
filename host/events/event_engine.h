// The engine's side of the client's events: the event interface's traces over the box
// world with the prediction states around them, the hooks by script name and the
// dispatch of queued events, and the record of the effects the handlers asked for.
// InstallEventSlots puts these slots into every client engine table the stand-in engine
// builds.
#pragma once

#include <string>
#include <vector>

#include "engine/cdll_int.h"

namespace host {

struct EventEngineState {
  // The hull EV_PlayerTrace sweeps (the client's numbering: 2 is the point).
  int trace_hull = 0;
  // Prediction states pushed and not yet popped.
  int pushed_states = 0;
  // The player left out of the solid players (EV_SetSolidPlayers), -1 for none.
  int unsolid_player = -1;
  // The effects calls, prediction calls and developer lines, in order ("CALL ARGS").
  std::vector<std::string> effects;
};

EventEngineState &EventEngine();

// Fills the event and effects slots of a client engine table whose sub-tables are in
// place.
void InstallEventSlots(cl_enginefunc_t *table);

}  // namespace host
