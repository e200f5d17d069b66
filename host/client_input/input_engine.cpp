#include "host/client_input/input_engine.h"

#include <cstring>
#include <strings.h>

#include "host/client/client.h"
#include "host/core/engine.h"

namespace host {

namespace {

void Record(const char *name) { Engine().calls.Record(name); }

int GetWindowCenterX() {
  Record("GetWindowCenterX");
  return ClientInput().window_center_x;
}
int GetWindowCenterY() {
  Record("GetWindowCenterY");
  return ClientInput().window_center_y;
}
void GetViewAngles(float *angles) {
  Record("GetViewAngles");
  if (angles) std::memcpy(angles, ClientInput().view_angles, sizeof(vec3_t));
}
void SetViewAngles(float *angles) {
  Record("SetViewAngles");
  if (angles) std::memcpy(ClientInput().view_angles, angles, sizeof(vec3_t));
}
float GetClientMaxspeed() {
  Record("GetClientMaxspeed");
  return ClientInput().max_speed;
}
void Key_Event(int key, int down) {
  Record("Key_Event");
  ClientInput().key_events.emplace_back(key, down);
}
cl_entity_t *GetLocalPlayer() {
  Record("GetLocalPlayer");
  ClientInputState &state = ClientInput();
  return state.has_local_player ? &state.local_player : nullptr;
}
const char *Key_LookupBinding(const char *command) {
  Record("Key_LookupBinding");
  return ClientInput().LookupBinding(command);
}

}  // namespace

void ClientInputState::Bind(const std::string &key, const std::string &command) {
  for (auto &binding : bindings) {
    if (strcasecmp(binding.first.c_str(), key.c_str()) == 0) {
      binding.second = command;
      return;
    }
  }
  bindings.emplace_back(key, command);
}

const char *ClientInputState::LookupBinding(const char *command) const {
  if (command == nullptr || command[0] == '\0') return nullptr;
  for (const auto &binding : bindings) {
    const char *bound = binding.second.c_str();
    if (strcasecmp(bound, command) == 0 || (bound[0] == '+' && strcasecmp(bound + 1, command) == 0))
      return binding.first.c_str();
  }
  return nullptr;
}

ClientInputState &ClientInput() {
  static ClientInputState state;
  return state;
}

void InstallInputSlots(cl_enginefunc_t *table) {
  table->GetWindowCenterX = GetWindowCenterX;
  table->GetWindowCenterY = GetWindowCenterY;
  table->GetViewAngles = GetViewAngles;
  table->SetViewAngles = SetViewAngles;
  table->GetClientMaxspeed = GetClientMaxspeed;
  table->Key_Event = Key_Event;
  table->GetLocalPlayer = GetLocalPlayer;
  table->Key_LookupBinding = Key_LookupBinding;
}

}  // namespace host
