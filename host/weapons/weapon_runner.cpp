/*
 * Feeds runs of built commands through the client library's weapon step, carrying the predicted
 * state from each command to the next; one function-local static runner serves every caller.
 */
#include "host/weapons/weapon_runner.h"

#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/weapons/weapons_engine.h"

namespace host {

WeaponRunner &Weapons() {
  static WeaponRunner runner;
  return runner;
}

bool WeaponRunner::Run(int count, uint16_t buttons, uint8_t msec, int runfuncs) {
  ClientLibrary *client = CurrentClient();
  if (client == nullptr || client->funcs.pPostRunCmd == nullptr) return false;
  // Cleared first, so the events, animations and sounds recorded afterward come from this run
  // alone.
  Engine().events.ClearQueue();
  WeaponEngine().weapon_anims.clear();
  ClientEngine().sounds.clear();

  for (int i = 0; i < count; ++i) {
    usercmd_t cmd{};
    cmd.msec = msec;
    cmd.buttons = buttons;
    cmd.weaponselect = select;
    // select goes out with one command only; the rest send 0.
    select = 0;
    for (int axis = 0; axis < 3; ++axis) cmd.viewangles[axis] = ClientInput().view_angles[axis];
    RunOne(cmd, runfuncs);
    Engine().clock.Advance(msec / 1000.0);
  }
  return true;
}

void WeaponRunner::RunOne(const usercmd_t &cmd, int runfuncs) {
  ClientLibrary *client = CurrentClient();
  if (client == nullptr || client->funcs.pPostRunCmd == nullptr) return;
  usercmd_t copy = cmd;
  // to starts as from, so any field the client leaves alone carries over.
  to = from;
  client->funcs.pPostRunCmd(&from, &to, &copy, runfuncs, Engine().clock.Now(), next_seed++);
  has_run = true;
  from = to;
  from.playerstate.oldbuttons = cmd.buttons;
}

}  // namespace host
