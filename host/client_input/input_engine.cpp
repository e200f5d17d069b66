/*
 * Serves the client library's input queries from one shared ClientInputState. The window centre,
 * view angles and maximum speed are read or written there, key events the client sends are
 * appended to its list, and binding lookups go to the engine's key table. InstallInputSlots puts
 * these static functions into the client's engine table. CreateUserCommand runs the client's
 * CL_CreateMove and keeps the result as the last command.
 */
#include "host/client_input/input_engine.h"

#include <cstring>

#include "host/client/client_slots.h"
#include "host/core/key_bindings.h"

namespace host {

namespace {

int GetWindowCenterX() { return ClientInput().window_center_x; }
int GetWindowCenterY() { return ClientInput().window_center_y; }
// A null pointer is ignored; otherwise exactly three floats are copied.
void GetViewAngles(float *angles) {
  if (angles) std::memcpy(angles, ClientInput().view_angles, sizeof(vec3_t));
}
void SetViewAngles(float *angles) {
  if (angles) std::memcpy(ClientInput().view_angles, angles, sizeof(vec3_t));
}
float GetClientMaxspeed() { return ClientInput().max_speed; }
void Key_Event(int key, int down) { ClientInput().key_events.emplace_back(key, down); }
const char *Key_LookupBinding(const char *command) { return Keys().LookupBinding(command); }

}  // namespace

bool ClientInputState::Bind(const std::string &key, const std::string &command) {
  const int number = KeyNumber(key);
  if (number < 0) return false;
  Keys().Set(number, command);
  return true;
}

usercmd_t CreateUserCommand(const cldll_func_t &client, double ms) {
  usercmd_t cmd{};
  // The frame time goes in as seconds, so 16 ms becomes 0.016. The last argument marks the command
  // active.
  client.pCL_CreateMove(static_cast<float>(ms / 1000.0), &cmd, 1);
  // The command's duration is the engine's to fill, after the client built the rest.
  cmd.msec = static_cast<uint8_t>(ms);
  ClientInput().last_cmd = cmd;
  ClientInput().has_cmd = true;
  return cmd;
}

ClientInputState &ClientInput() {
  // A function-local static, created on first use. The slots, CreateUserCommand and the scenario
  // verbs all share it, so values persist between steps until something changes them.
  static ClientInputState state;
  return state;
}

void InstallInputSlots(cl_enginefunc_t *table) {
  Serve<&cl_enginefunc_t::GetWindowCenterX, GetWindowCenterX>(*table);
  Serve<&cl_enginefunc_t::GetWindowCenterY, GetWindowCenterY>(*table);
  Serve<&cl_enginefunc_t::GetViewAngles, GetViewAngles>(*table);
  Serve<&cl_enginefunc_t::SetViewAngles, SetViewAngles>(*table);
  Serve<&cl_enginefunc_t::GetClientMaxspeed, GetClientMaxspeed>(*table);
  Serve<&cl_enginefunc_t::Key_Event, Key_Event>(*table);
  Serve<&cl_enginefunc_t::Key_LookupBinding, Key_LookupBinding>(*table);
}

}  // namespace host
