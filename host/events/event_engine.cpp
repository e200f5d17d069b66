/*
 * Connects the client library's event hooks to the engine's event queue and fills the engine
 * table's event, effects and decal slots. Handlers are kept by script name; each frame a
 * registered step calls DispatchEvents, which turns the engine queue's new library playbacks into
 * event_args_t, adds the scenario-queued `pending` events, stamps the client time and calls each
 * handler. Everything shared lives in the EventEngine() singleton: the hooks, the `delivered`
 * counter, the pending list, the prediction push count and the effects log. InstallEventSlots
 * serves HookEvent and DeveloperPrint from here and the trace and effects functions from their own
 * namespaces. InstallEventRenderSlots puts ClearAllDecals in front of the renderer's own decal
 * clearing.
 */
#include "host/events/event_engine.h"

#include <cstdarg>

#include "host/client/client_engine.h"
#include "host/client/client_slots.h"
#include "host/core/console.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/entities/entities.h"
#include "host/events/event_effects.h"
#include "host/events/event_traces.h"
#include "host/pmove/pmove_engine.h"

namespace host {

namespace {

// A null or empty script faults and registers nothing. Hooking a script again replaces its handler
// in place and keeps its first position, so `hooks` holds at most one entry per name.
void HookEvent(const char *script, EventHandler handler) {
  if (script == nullptr || script[0] == '\0') {
    Engine().calls.Fault("pfnHookEvent was given no script name");
    return;
  }
  auto &hooks = EventEngine().hooks;
  for (auto &hook : hooks) {
    if (hook.first == script) {
      hook.second = handler;
      return;
    }
  }
  hooks.emplace_back(script, handler);
}

// A linear search for an exact name match; nullptr when the script was never hooked, which
// DispatchEvents reports as a console line.
EventHandler HandlerOf(const std::string &script) {
  for (const auto &hook : EventEngine().hooks) {
    if (hook.first == script) return hook.second;
  }
  return nullptr;
}

constexpr int kDucking = 1 << 14;  // the movement record's flag of a ducked player

// A library's playback, as the engine hands it on: from the local player, moving and
// ducking as its movement record says.
event_args_t ArgsOf(const PlayedEvent &played) {
  event_args_t args{};
  args.flags = played.flags;
  // A non-positive local player number gives 0; for example, -1 becomes 0.
  args.entindex = Entities().LocalPlayerNumber() > 0 ? Entities().LocalPlayerNumber() : 0;
  const playermove_t &record = PlayerMoveRecord();
  // An event played without a place happens where the local player stands, facing as it looks.
  const bool no_origin = played.origin[0] == 0.0f && played.origin[1] == 0.0f && played.origin[2] == 0.0f;
  const bool no_angles = played.angles[0] == 0.0f && played.angles[1] == 0.0f && played.angles[2] == 0.0f;
  // Velocity always comes from the movement record, whatever the played event holds.
  for (int i = 0; i < 3; ++i) {
    args.origin[i] = no_origin ? record.origin[i] : played.origin[i];
    args.angles[i] = no_angles ? ClientInput().view_angles[i] : played.angles[i];
    args.velocity[i] = record.velocity[i];
  }
  // For example, record.flags holding 0x4000 gives ducking 1; any other bits are ignored.
  args.ducking = (record.flags & kDucking) != 0 ? 1 : 0;
  args.fparam1 = played.fparam1;
  args.fparam2 = played.fparam2;
  args.iparam1 = played.iparam1;
  args.iparam2 = played.iparam2;
  args.bparam1 = played.bparam1;
  args.bparam2 = played.bparam2;
  return args;
}

// Every line goes into the effects log with the "Con_DPrintf " prefix, but reaches the console
// only when the developer level is above 0. A null format prints as an empty line.
void DeveloperPrint(const char *format, va_list args) {
  const std::string text = VFormat(format != nullptr ? format : "", args);
  EventEngine().effects.push_back("Con_DPrintf " + text);
  if (Engine().Developer() > 0) Engine().console.Print(text);
}

// Holds the renderer's own R_ClearAllDecals, saved by InstallEventRenderSlots. Until then it is
// null and ClearAllDecals only records the call.
void (*g_renderer_clear_decals)(qboolean) = nullptr;
void ClearAllDecals(qboolean include_permanent) {
  EventEngine().effects.push_back(Format("R_ClearAllDecals %d", include_permanent));
  if (g_renderer_clear_decals != nullptr) g_renderer_clear_decals(include_permanent);
}

// Returns true whether or not any event was due.
bool DispatchStep() {
  DispatchEvents();
  return true;
}
// Events are handed on at the start of the frame, before the client's own step.
const FrameStepRegistrar kDispatchStep(kFrameClientUpdate - 10, DispatchStep);

}  // namespace

EventEngineState &EventEngine() {
  static EventEngineState state;
  return state;
}

int DispatchEvents() {
  EventEngineState &state = EventEngine();
  const auto &queue = Engine().events.Queue();
  // If the engine queue shrank, for example from 5 entries to 0, the counter is clamped. Otherwise
  // the first entries queued afterwards would count as already delivered and be skipped.
  if (state.delivered > queue.size()) state.delivered = queue.size();
  // The batch is copied out, and `pending` is cleared before any handler runs. An event a handler
  // queues therefore waits for the next call instead of joining this batch.
  std::vector<std::pair<std::string, event_args_t>> due;
  for (; state.delivered < queue.size(); ++state.delivered) {
    due.emplace_back(queue[state.delivered].script, ArgsOf(queue[state.delivered]));
  }
  // Library playbacks come first, then the scenario's events, each group in queue order.
  due.insert(due.end(), state.pending.begin(), state.pending.end());
  state.pending.clear();
  // The client time is set once for the whole batch, and only when at least one event is due.
  if (!due.empty()) ClientEngine().client_time = static_cast<float>(Engine().clock.Now());

  for (auto &[script, args] : due) {
    const EventHandler handler = HandlerOf(script);
    if (handler == nullptr) {
      Engine().console.Print("CL_FireEvent: no handler for " +
                             (script.empty() ? std::string("an unknown script") : script) + "\n");
      continue;
    }
    handler(&args);
    // The push count is checked after each handler. Leftover pushes raise a fault and reset the
    // count and the unsolid player, so the next handler starts with no prediction state.
    if (state.pushed_states != 0) {
      Engine().calls.Fault(
          Format("the handler of %s left %d prediction states pushed", script.c_str(), state.pushed_states));
      state.pushed_states = 0;
      state.unsolid_player = -1;
    }
  }
  // The count includes events whose script had no handler.
  return static_cast<int>(due.size());
}

// Each sub-table is filled only when its pointer is non-null; otherwise its slots are left as they
// are.
void InstallEventSlots(cl_enginefunc_t *table) {
  Engine().cvars.Get("r_decals", "4096", 0, "the most decals the renderer keeps");
  using namespace event_traces;
  using namespace event_effects;
  Serve<&cl_enginefunc_t::pfnHookEvent, HookEvent>(*table);
  Serve<&cl_enginefunc_t::Con_DPrintf, DeveloperPrint>(*table);
  if (event_api_t *events = table->pEventAPI) {
    Serve<&event_api_t::EV_PlaySound, PlaySound>(*events);
    Serve<&event_api_t::EV_StopSound, StopSound>(*events);
    Serve<&event_api_t::EV_IsLocal, IsLocal>(*events);
    Serve<&event_api_t::EV_IndexFromTrace, IndexFromTrace>(*events);
    Serve<&event_api_t::EV_GetPhysent, GetPhysent>(*events);
    Serve<&event_api_t::EV_SetUpPlayerPrediction, SetUpPlayerPrediction>(*events);
    Serve<&event_api_t::EV_PushPMStates, PushPMStates>(*events);
    Serve<&event_api_t::EV_PopPMStates, PopPMStates>(*events);
    Serve<&event_api_t::EV_SetSolidPlayers, SetSolidPlayers>(*events);
    Serve<&event_api_t::EV_SetTraceHull, SetTraceHull>(*events);
    Serve<&event_api_t::EV_PlayerTrace, PlayerTrace>(*events);
    Serve<&event_api_t::EV_WeaponAnimation, WeaponAnimation>(*events);
    Serve<&event_api_t::EV_TraceTexture, TraceTexture>(*events);
  }
  if (efx_api_t *efx = table->pEfxAPI) {
    Serve<&efx_api_t::R_BulletImpactParticles, BulletImpactParticles>(*efx);
    Serve<&efx_api_t::R_StreakSplash, StreakSplash>(*efx);
    Serve<&efx_api_t::R_TempModel, TempModel>(*efx);
    Serve<&efx_api_t::R_DefaultSprite, DefaultSprite>(*efx);
    Serve<&efx_api_t::Draw_DecalIndex, DecalIndex>(*efx);
    Serve<&efx_api_t::Draw_DecalIndexFromName, DecalIndexFromName>(*efx);
    Serve<&efx_api_t::R_DecalShoot, DecalShoot>(*efx);
    Serve<&efx_api_t::CL_TempEntAllocNoModel, TempEntAllocNoModel>(*efx);
    Serve<&efx_api_t::CL_TempEntAllocHigh, TempEntAllocHigh>(*efx);
  }
}

// If the table already holds ClearAllDecals, for example because it was installed twice, the
// earlier saved function is kept. Saving ClearAllDecals itself would make it call itself without
// end.
void InstallEventRenderSlots(render_api_t *table) {
  g_renderer_clear_decals =
      table->R_ClearAllDecals == ClearAllDecals ? g_renderer_clear_decals : table->R_ClearAllDecals;
  table->R_ClearAllDecals = ClearAllDecals;
}

}  // namespace host
