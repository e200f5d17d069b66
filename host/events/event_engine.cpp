#include "host/events/event_engine.h"

#include "engine/event_api.h"
#include "host/client/client_slots.h"
#include "host/events/event_traces.h"

namespace host {

EventEngineState &EventEngine() {
  static EventEngineState state;
  return state;
}

void InstallEventSlots(cl_enginefunc_t *table) {
  using namespace event_traces;
  Serve<&cl_enginefunc_t::PM_PointContents, PointContents>(*table);
  if (event_api_t *events = table->pEventAPI) {
    Serve<&event_api_t::EV_IndexFromTrace, IndexFromTrace>(*events);
    Serve<&event_api_t::EV_GetPhysent, GetPhysent>(*events);
    Serve<&event_api_t::EV_SetUpPlayerPrediction, SetUpPlayerPrediction>(*events);
    Serve<&event_api_t::EV_PushPMStates, PushPMStates>(*events);
    Serve<&event_api_t::EV_PopPMStates, PopPMStates>(*events);
    Serve<&event_api_t::EV_SetSolidPlayers, SetSolidPlayers>(*events);
    Serve<&event_api_t::EV_SetTraceHull, SetTraceHull>(*events);
    Serve<&event_api_t::EV_PlayerTrace, PlayerTrace>(*events);
    Serve<&event_api_t::EV_TraceTexture, TraceTexture>(*events);
  }
}

}  // namespace host
