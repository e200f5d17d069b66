// The command runner over the predicted local state: each command starts from `from`,
// the engine's copy of it goes to the client as `to`, the client's weapon step
// (HUD_PostRunCmd) writes `to`, and `to` is carried forward as the next `from` with the
// command's buttons as the old buttons. The engine clock advances by each command's
// duration; the shared random seeds count up from a settable start.
#pragma once

#include <cstdint>

#include "engine/local_state.h"
#include "engine/usercmd.h"

namespace host {

struct WeaponRunner {
  local_state_t from{};
  local_state_t to{};
  bool has_run = false;
  unsigned int next_seed = 0;
  uint8_t select = 0;  // the next command's weaponselect, once

  // Runs `count` commands through the client's pPostRunCmd; false when the client is not
  // loaded. The event, animation and sound records start afresh.
  bool Run(int count, uint16_t buttons, uint8_t msec, int runfuncs);
  // One command as the engine's frame sends it: the records and the clock are the frame's.
  void RunOne(const usercmd_t &cmd, int runfuncs);
};

WeaponRunner &Weapons();

}  // namespace host
