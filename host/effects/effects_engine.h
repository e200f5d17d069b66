// The engine's side of the client's effects: the entity steps of a frame (entities
// offered for drawing, the client's own entities, the temporary-entity update and the
// triangle passes), what the temporary entities drew and sounded, the triangle table's
// visibility and light answers, and the numbered notify lines. The dynamic lights are the
// scene's (match_engine.h), the view's matrices the spectator area's (spectator_engine.h),
// the studio table's hardware answer the studio area's (studio_engine.h).
#pragma once

#include <string>
#include <vector>

#include "engine/cdll_int.h"
#include "host/client/client.h"

namespace host {

struct EffectsEngineState {
  // Callback_AddVisibleEntity refuses every entity while set.
  bool refuse_tempents = false;
  int box_in_pvs = 1;
  float light[3] = {255, 255, 255};
  // The clock of the previous entity steps, for the frame time of the next.
  double previous_time = 0.0;
  bool stepped = false;

  // Records, in order.
  std::vector<std::string> tempent_draws;   // "MODEL origin [..] angles [..] frame F renderamt A"
  std::vector<std::string> tempent_sounds;  // "MODEL hitsound S damp D at [..]"
  std::vector<std::string> entities_added;  // "INDEX TYPE MODEL = ANSWER"
  std::vector<std::string> notify;          // "LINE TEXT", of the last frame
};

EffectsEngineState &EffectsEngine();

// Fills the triangle, effects and console slots of a client engine table whose
// sub-tables are in place.
void InstallEffectsSlots(cl_enginefunc_t *table);

// The engine's entity steps between the client's frame and its redraw, at `now`.
void RunEntitySteps(ClientLibrary &client, double now);

}  // namespace host
