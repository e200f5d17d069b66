// The engine's side of the client's effects: the entity steps of a frame (entities
// offered for drawing, the client's own entities, the temporary-entity update and the
// triangle passes), what the temporary entities drew and sounded, the 32 dynamic lights,
// the triangle table's matrices, visibility and light answers, the studio table's
// hardware answer, and the numbered notify lines.
#pragma once

#include <string>
#include <vector>

#include "engine/cdll_int.h"
#include "engine/dlight.h"
#include "engine/studio_api.h"
#include "host/client/client.h"

namespace host {

struct EffectsEngineState {
  static constexpr int kMaxDlights = 32;

  // Callback_AddVisibleEntity refuses every entity while set.
  bool refuse_tempents = false;
  // What GetMatrix answers: 0x0BA6 the model-view, 0x0BA7 the projection (column order).
  float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int box_in_pvs = 1;
  float light[3] = {255, 255, 255};
  int hardware = 1;
  dlight_t dlights[kMaxDlights] = {};
  // The clock of the previous entity steps, for the frame time of the next.
  double previous_time = 0.0;
  bool stepped = false;

  // Records, in order.
  std::vector<std::string> tempent_draws;   // "MODEL origin [..] angles [..] frame F renderamt A"
  std::vector<std::string> tempent_sounds;  // "MODEL hitsound S damp D at [..]"
  std::vector<std::string> entities_added;  // "INDEX TYPE MODEL = ANSWER"
  std::vector<std::string> notify;          // "LINE TEXT", of the last frame
  std::vector<std::string> dlight_allocs;   // "KEY at [..] radius R color R G B die D"
};

EffectsEngineState &EffectsEngine();

// Fills the triangle, effects and console slots of a client engine table whose
// sub-tables are in place.
void InstallEffectsSlots(cl_enginefunc_t *table);
// The studio table's hardware answer.
void InstallEffectsStudioSlots(engine_studio_api_t *table);

// The engine's entity steps between the client's frame and its redraw, at `now`.
void RunEntitySteps(ClientLibrary &client, double now);

// The dynamic lights still alive at `now`, as recorded.
std::vector<std::string> LiveDlights(float now);

}  // namespace host
