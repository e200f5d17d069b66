// The engine's side of the view: the view record it fills before every view it draws,
// the frame loop that calls the client's pCalcRefdef (again for each extra view the client
// asks for with nextView), and the services the view code calls: screen shake (recorded),
// contents, water entity and line traces from the box world, models by index.
//
// The record is filled as the engine does: time and frametime from the engine clock, the
// client slots, the movement variables, the window as viewport, viewsize 120, health 100,
// the local player as viewentity, the engine's view angles; once movement commands have
// run, simorg, simvel, viewheight, onground (1 on the ground, -1 in the air) and
// waterlevel from the movement record. "view set" overrides a field from then on.
#pragma once

#include <string>
#include <vector>

#include "engine/cdll_int.h"
#include "engine/ref_params.h"
#include "host/scenario/record_fields.h"

namespace host {

// One view the client computed: the record after the call and the view model then.
struct ViewModelPlace {
  vec3_t origin;
  vec3_t angles;
};
struct ViewPass {
  ref_params_t params{};
  bool inset = false;
  ViewModelPlace place{};
  std::string model = "none";
};

struct ViewEngineState {
  ref_params_t overrides{};
  std::vector<const scenario::RecordField *> overridden;
  std::vector<std::string> shakes;  // "V_CalcShake", "V_ApplyShake [x y z] [p y r] F"
  std::vector<ViewPass> last_frame;
};

ViewEngineState &ViewEngine();

// Every field of the view record that holds numbers (all but movevars).
const scenario::RecordFields &RefParamsFields();

// The record for the next frame, as the engine fills it, overrides applied.
void FillRefParams(ref_params_t *params, float frametime);

// One frame: the clock advances by frametime (unless the engine frame already moved it),
// the view model gets its model back, the record is filled and the client called, once
// per view. At most kMaxViews views a frame: a client that keeps nextView set beyond that
// is a fault, reported as an error text.
constexpr int kMaxViews = 4;
std::string RunViewFrame(const cldll_func_t &client, float frametime, bool advance_clock = true);

// Fills the view services of a client engine table.
void InstallViewSlots(cl_enginefunc_t *table);

}  // namespace host
