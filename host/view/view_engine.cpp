/*
 * Serves the view part of the client engine table and runs view frames. RunViewFrame advances the
 * clock and fills a ref_params_t through FillRefParams: engine values first, then movement
 * results, then any "view set" overrides held in the ViewEngine state. It then calls the client's
 * pCalcRefdef once per view and stores a ViewPass snapshot of each call in last_frame. The served
 * functions answer from the box world, the movement record and the model list, while the shake
 * calls only append text to shakes, which the scenario verbs read back.
 */
#include "host/view/view_engine.h"

#include <cstring>

#include "host/client/client_engine.h"
#include "host/client/client_slots.h"
#include "host/client_input/input_engine.h"
#include "host/core/console.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/pmove/pmove_engine.h"
#include "host/ref/renderer.h"

namespace host {

namespace {

void CalcShake() { ViewEngine().shakes.push_back("V_CalcShake"); }
// Records both vectors and the factor as text; the vectors passed in are not changed.
void ApplyShake(float *origin, float *angles, float factor) {
  ViewEngine().shakes.push_back(
      Format("V_ApplyShake %s %s %g", FormatVector(origin).c_str(), FormatVector(angles).c_str(), factor));
}

int PointContents(float *point, int *true_contents) {
  // A null point answers CONT_EMPTY without touching the world.
  if (point == nullptr) return CONT_EMPTY;
  return World().PointContents(point, true_contents);
}

// Liquids are volumes of the world: a point in one is in entity 0's water.
int WaterEntity(float *point) {
  if (point == nullptr) return -1;
  const int contents = World().PointContents(point, nullptr);
  // Contents at or below CONT_WATER count as liquid and report entity 0; anything else reports -1.
  return contents <= CONT_WATER ? 0 : -1;
}

// The hull of the movement record's bounds; 2 is the point hull.
pmtrace_t *TraceLine(float *start, float *end, int flags, int hull, int ignore_entity) {
  // Static, so the returned pointer stays valid after return, but each call overwrites the
  // previous trace.
  static pmtrace_t trace;
  if (start == nullptr || end == nullptr) {
    trace = pmtrace_t{};
    // Null endpoints give a trace that went the whole way and hit no entity.
    trace.fraction = 1.0f;
    trace.ent = -1;
    return &trace;
  }
  HullBox box;
  const playermove_t &record = PlayerMoveRecord();
  // Hulls 0, 1 and 3 take that hull's bounds from the movement record; hull 2 or an out-of-range
  // hull leaves the box as constructed.
  if (hull >= 0 && hull < 4 && hull != 2) {
    for (int i = 0; i < 3; ++i) {
      box.mins[i] = record.player_mins[hull][i];
      box.maxs[i] = record.player_maxs[hull][i];
    }
  }
  const int entities = static_cast<int>(World().Entities().size());
  // An index outside the world's entities ignores nothing; for example, 50 with 10 entities
  // becomes -1.
  const int ignore = ignore_entity >= 0 && ignore_entity < entities ? ignore_entity : -1;
  trace = World().Trace(start, end, box, ignore);
  return &trace;
}

model_t *ModelByIndex(int index) { return Engine().models.Get(index); }
// A null path answers 0.
int FindModelIndex(const char *path) { return path ? Engine().models.Find(path) : 0; }

scenario::RecordFields BuildRefParamsFields() {
#define F(member) QORV_RECORD_FIELD(ref_params_t, member)
  return {F(vieworg),    F(viewangles),    F(forward),      F(right),          F(up),        F(frametime),
          F(time),       F(intermission),  F(onground),     F(waterlevel),     F(simvel),    F(simorg),
          F(viewheight), F(cl_viewangles), F(health),       F(crosshairangle), F(viewsize),  F(punchangle),
          F(maxclients), F(viewentity),    F(max_entities), F(hardware),       F(smoothing), F(viewport),
          F(nextView),   F(onlyClientDraw)};
#undef F
}

ViewPass Snapshot(const ref_params_t &params, bool inset) {
  ViewPass pass;
  pass.params = params;
  pass.inset = inset;
  const cl_entity_t &model = Entities().ViewModel();
  // Taken right after each client call, so every pass keeps the view model's place from that call
  // even if a later view moves it.
  std::memcpy(pass.place.origin, model.origin, sizeof(vec3_t));
  std::memcpy(pass.place.angles, model.angles, sizeof(vec3_t));
  pass.model = EntityRecords::ModelPath(model);
  return pass;
}

}  // namespace

ViewEngineState &ViewEngine() {
  static ViewEngineState state;
  return state;
}

const scenario::RecordFields &RefParamsFields() {
  // Built once, on the first call.
  static const scenario::RecordFields fields = BuildRefParamsFields();
  return fields;
}

void FillRefParams(ref_params_t *params, float frametime) {
  *params = ref_params_t{};
  params->time = static_cast<float>(Engine().clock.Now());
  params->frametime = frametime;
  params->maxclients = ClientEngine().max_clients;
  params->movevars = &PlayerMove().movevars;
  params->viewport[2] = WindowWidth();
  params->viewport[3] = WindowHeight();
  params->viewsize = 120.0f;
  params->health = 100;
  // With no local player (a number of 0 or less), viewentity is 0.
  params->viewentity = Entities().LocalPlayerNumber() > 0 ? Entities().LocalPlayerNumber() : 0;
  params->max_entities = EntityRecords::kCapacity;
  std::memcpy(params->cl_viewangles, ClientInput().view_angles, sizeof(vec3_t));
  // Until movement commands have run, the simulated origin, velocity, view height, onground and
  // waterlevel stay 0.
  if (PlayerMove().commands_run > 0) {
    const playermove_t &record = PlayerMoveRecord();
    std::memcpy(params->simorg, record.origin, sizeof(vec3_t));
    std::memcpy(params->simvel, record.velocity, sizeof(vec3_t));
    std::memcpy(params->viewheight, record.view_ofs, sizeof(vec3_t));
    // The record's onground is an entity index or -1; it is mapped to 1 on the ground and -1 in
    // the air.
    params->onground = record.onground != -1 ? 1 : -1;
    params->waterlevel = record.waterlevel;
  }
  const ViewEngineState &state = ViewEngine();
  // Overrides are applied last, so they win over every engine value above.
  for (const scenario::RecordField *field : state.overridden) field->Set(params, field->Get(&state.overrides));
}

std::string RunViewFrame(const cldll_func_t &client, float frametime, bool advance_clock) {
  ViewEngineState &state = ViewEngine();
  // Callers pass false when the engine frame has already advanced the clock this frame.
  if (advance_clock) Engine().clock.Advance(frametime);
  // Restored before any client call, so each frame starts from the view model's own model.
  Entities().RestoreViewModelModel();
  ref_params_t params;
  FillRefParams(&params, frametime);
  state.last_frame.clear();
  for (int view = 0; view < kMaxViews; ++view) {
    // Decided before the call: the first call sees nextView 0 and is the main view. Later calls
    // are insets because the client left nextView set, and the record is not refilled between
    // views.
    const bool inset = params.nextView != 0;
    client.pCalcRefdef(&params);
    state.last_frame.push_back(Snapshot(params, inset));
    // The client cleared nextView, so the frame is done; the empty string means success.
    if (params.nextView == 0) return {};
  }
  // Reached after kMaxViews calls that all left nextView set.
  return Format("the client asked for more than %d views in one frame", kMaxViews);
}

void InstallViewSlots(cl_enginefunc_t *table) {
  Serve<&cl_enginefunc_t::V_CalcShake, CalcShake>(*table);
  Serve<&cl_enginefunc_t::V_ApplyShake, ApplyShake>(*table);
  Serve<&cl_enginefunc_t::PM_PointContents, PointContents>(*table);
  Serve<&cl_enginefunc_t::PM_WaterEntity, WaterEntity>(*table);
  Serve<&cl_enginefunc_t::PM_TraceLine, TraceLine>(*table);
  Serve<&cl_enginefunc_t::hudGetModelByIndex, ModelByIndex>(*table);
  // The event API is a nested table that may be absent; its slot is served only when the table is
  // present.
  if (table->pEventAPI != nullptr) Serve<&event_api_t::EV_FindModelIndex, FindModelIndex>(*table->pEventAPI);
}

}  // namespace host
