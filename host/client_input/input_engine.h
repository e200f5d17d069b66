// The engine's input side for the client library: view angles, the player's maximum
// speed, the window centre, the engine's key-binding table as the client asks it, and
// the key events the client sends back. The slots go into the client's engine table
// with InstallInputSlots. The local player is one of the entity records
// (host/entities).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/cdll_int.h"
#include "engine/usercmd.h"

namespace host {

struct ClientInputState {
  vec3_t view_angles{};
  float max_speed = 0.0f;  // 0: the server sets no limit
  int window_center_x = 320, window_center_y = 240;
  // Key_Event calls: key number and down flag, in order.
  std::vector<std::pair<int, int>> key_events;
  // The last user command the client built for the engine.
  usercmd_t last_cmd{};
  bool has_cmd = false;

  // Binds a key name in the engine's key-binding table (host/core/key_bindings.h);
  // false when no key has that name.
  bool Bind(const std::string &key, const std::string &command);
};

ClientInputState &ClientInput();

// One active user command of a frame of `ms` milliseconds, built by the client's
// CL_CreateMove the way the engine builds each command, with its duration filled in;
// kept as the last command.
usercmd_t CreateUserCommand(const cldll_func_t &client, double ms);

// Fills the input slots of a client engine table.
void InstallInputSlots(cl_enginefunc_t *table);

}  // namespace host
