// The engine frame's steps around the client that only a frame taking time runs
// (`frame N FRAMETIME`): the user command with its prediction before the events are
// played, and the client's view before the scene is drawn. A frame in which no time
// passes sends no command and asks for no new view.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/client/client.h"
#include "host/client/match_engine.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/entities/entities.h"
#include "host/pmove/pmove_engine.h"
#include "host/view/view_engine.h"
#include "host/weapons/weapon_runner.h"
#include "host/world/world_scene.h"

namespace host {

namespace {

// After the renderer's begin, before the events are played (30).
constexpr int kFrameCommand = 20;
// After the client's update and entity steps (40), before the scene (50).
constexpr int kFrameView = 45;

ClientLibrary *TimedClient() {
  ClientLibrary *client = CurrentClient();
  return client != nullptr && CurrentFrameTime() > 0.0 ? client : nullptr;
}

// The weapons run on the player prediction moved, and the local player is drawn and
// heard from there.
void FollowPrediction(const playermove_t &moved) {
  clientdata_t &predicted = Weapons().from.client;
  std::memcpy(predicted.origin, moved.origin, sizeof(predicted.origin));
  std::memcpy(predicted.velocity, moved.velocity, sizeof(predicted.velocity));
  cl_entity_t *local = Entities().LocalPlayer();
  if (local == nullptr) return;
  std::memcpy(local->origin, moved.origin, sizeof(local->origin));
  std::memcpy(local->curstate.origin, moved.origin, sizeof(local->curstate.origin));
}

bool CommandStep() {
  ClientLibrary *client = TimedClient();
  if (client == nullptr || client->funcs.pCL_CreateMove == nullptr) return false;
  // A command lasts whole milliseconds, at most 255.
  const double ms = std::min(std::round(CurrentFrameTime() * 1000.0), 255.0);
  const usercmd_t cmd = CreateUserCommand(client->funcs, ms);
  if (client->funcs.pClientMove != nullptr) {
    RunMoveCommand(client->funcs, cmd);
    FollowPrediction(PlayerMoveRecord());
  }
  Weapons().RunOne(cmd, 1);
  return true;
}

// The engine lights the muzzle flash the client put on the view model: for a tenth of a
// second, a little ahead of the weapon.
constexpr int kMuzzleFlashEffect = 2;
constexpr int kMuzzleFlashKey = -2;  // the view model's own light
void LightMuzzleFlash(const ref_params_t &view) {
  cl_entity_t &weapon = Entities().ViewModel();
  if ((weapon.curstate.effects & kMuzzleFlashEffect) == 0) return;
  weapon.curstate.effects &= ~kMuzzleFlashEffect;
  dlight_t *light = AllocDlight(kMuzzleFlashKey);
  for (int i = 0; i < 3; ++i) light->origin[i] = view.vieworg[i] + 18.0f * view.forward[i];
  light->radius = 200.0f;
  light->color = {255, 192, 64};
  light->die = static_cast<float>(Engine().clock.Now() + 0.1);
}

bool ViewStep() {
  ClientLibrary *client = TimedClient();
  if (client == nullptr || client->funcs.pCalcRefdef == nullptr) return false;
  const std::string fault = RunViewFrame(client->funcs, static_cast<float>(CurrentFrameTime()), false);
  if (!fault.empty()) Engine().calls.Fault(fault);
  world::WorldScene &scene = world::Scene();
  const std::vector<ViewPass> &views = ViewEngine().last_frame;
  if (views.empty()) return true;
  LightMuzzleFlash(views.front().params);
  if (!scene.client_view) return true;
  const ref_params_t &main = views.front().params;
  std::memcpy(scene.view.vieworigin, main.vieworg, sizeof(scene.view.vieworigin));
  std::memcpy(scene.view.viewangles, main.viewangles, sizeof(scene.view.viewangles));
  std::memcpy(scene.client.simorg, main.simorg, sizeof(scene.client.simorg));
  return true;
}

const FrameStepRegistrar kCommandStep(kFrameCommand, CommandStep);
const FrameStepRegistrar kViewStep(kFrameView, ViewStep);

}  // namespace

}  // namespace host
