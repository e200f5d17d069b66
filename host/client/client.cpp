/*
 * Holds the single bound client library and drives it. BindClient resolves its exports and hands
 * over the engine tables step by step, keeping the library only once Initialize answers 1. While a
 * client is bound, the registered frame steps call ClientUpdate and ClientRedraw each frame.
 * DeliverUserMessage routes messages to the hooks the client registered.
 */
#include "host/client/client.h"

#include <memory>
#include <string>

#include "engine/client_records.h"
#include "host/client/client_engine.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/effects/effects_engine.h"
#include "host/entities/entities.h"
#include "host/pmove/pmove_engine.h"
#include "host/ref/renderer.h"
#include "host/studio/studio_renderer_binding.h"

namespace host {

namespace {

// Stays empty until a bind gets past Initialize; CurrentClient reads it.
std::unique_ptr<ClientLibrary> g_client;

template <typename Fn>
Fn Export(const Library &library, const char *name) {
  return reinterpret_cast<Fn>(library.Symbol(name));
}

// Engine variables the client reads but does not register.
void EnsureEngineCvars() {
  Cvars &cvars = Engine().cvars;
  cvars.Get("host_ver", "4190", 0, "engine build number");
  cvars.Get("vid_width", std::to_string(WindowWidth()).c_str(), 0, "video width");
  cvars.Get("vid_height", std::to_string(WindowHeight()).c_str(), 0, "video height");
  cvars.Get("cl_charset", "utf-8", 0, "charset of client text");
  cvars.Get("con_charset", "cp1251", 0, "code page of the console font");
}

// Answers false and runs nothing while no client is bound.
bool UpdateStep() {
  if (CurrentClient() == nullptr) return false;
  ClientUpdate();
  return true;
}

bool RedrawStep() {
  if (CurrentClient() == nullptr) return false;
  ClientRedraw();
  return true;
}

// The update comes before the renderer's scene, which draws what it added; the HUD after.
const FrameStepRegistrar kUpdateStep(kFrameClientUpdate, UpdateStep);
const FrameStepRegistrar kRedrawStep(kFrameClient, RedrawStep);

}  // namespace

BindResult BindClient(Library library, const ClientBindSteps &steps) {
  auto client = std::make_unique<ClientLibrary>();
  client->library = std::move(library);
  using FFn = void (*)(cldll_func_t *);
  using RenderFn = int (*)(int, render_api_t *);
  using MobileFn = int (*)(mobile_engfuncs_t *);
  auto f = Export<FFn>(client->library, "F");
  auto get_render = Export<RenderFn>(client->library, "HUD_GetRenderInterface");
  auto mobility = Export<MobileFn>(client->library, "HUD_MobilityInterface");
  // Only F is required; the render and mobility exports are optional, and their steps are skipped
  // when they are absent.
  if (f == nullptr)
    return BindResult::Failed(BindResult::Status::NoExport, client->library.Path() + " does not export F");

  // The cvars are ensured before F and Initialize run, so the client finds them from its first
  // call.
  EnsureEngineCvars();
  f(&client->funcs);
  if (client->funcs.pInitFunc == nullptr)
    return BindResult::Failed(BindResult::Status::Refused, "F left Initialize empty");

  BindResult result;
  client->engine = MakeClientEngineTable();
  const std::string initialize = "Initialize(" + std::to_string(CLDLL_INTERFACE_VERSION) + ")";
  const int answer = result.Note(initialize, client->funcs.pInitFunc(&client->engine, CLDLL_INTERFACE_VERSION));
  // Any answer but 1 ends the bind: client, and with it the library, is destroyed on return, and
  // g_client is left unchanged.
  if (answer != 1) {
    result.status = BindResult::Status::Refused;
    result.error = initialize + " answered " + std::to_string(answer);
    return result;
  }

  // The render and mobility answers are only recorded, never checked.
  if (steps.render && get_render != nullptr) {
    client->render = MakeClientRenderTable();
    result.Note("HUD_GetRenderInterface(" + std::to_string(CL_RENDER_INTERFACE_VERSION) + ")",
                get_render(CL_RENDER_INTERFACE_VERSION, &client->render));
  }
  if (steps.mobile && mobility != nullptr && ClientEngine().mobile) {
    client->mobile = MakeClientMobileTable();
    result.Note("HUD_MobilityInterface", mobility(&client->mobile));
  }
  if (steps.studio && client->funcs.pStudioInterface != nullptr) {
    client->studio = MakeClientStudioTable();
    const int answer = result.Note(
        "HUD_GetStudioModelInterface(" + std::to_string(STUDIO_INTERFACE_VERSION) + ")",
        client->funcs.pStudioInterface(STUDIO_INTERFACE_VERSION, &client->studio_interface, &client->studio));
    // The studio answer is passed on whatever it is, together with the interface the client
    // filled.
    OfferClientStudioInterface(answer, client->studio_interface);
  }

  // The client becomes current before HUD_Init and HUD_VidInit, so engine calls made from them
  // find it through CurrentClient.
  g_client = std::move(client);
  if (steps.init && g_client->funcs.pHudInitFunc) g_client->funcs.pHudInitFunc();
  if (steps.vid_init && g_client->funcs.pHudVidInitFunc) g_client->funcs.pHudVidInitFunc();
  if (steps.move_init) InitClientMovement(g_client->funcs);
  return result;
}

ClientLibrary *CurrentClient() { return g_client.get(); }

int DeliverUserMessage(const std::string &name, const std::vector<uint8_t> &payload) {
  pfnUserMsgHook hook = ClientEngine().FindHook(name);
  if (hook == nullptr) return -1;
  // The handler gets its own copy, sized exactly, so that a read past the end is caught.
  std::vector<uint8_t> copy(payload);
  // An empty payload is passed as a null pointer with size 0.
  const int answer = hook(name.c_str(), static_cast<int>(copy.size()), copy.empty() ? nullptr : copy.data());
  // The answer is also kept in the client engine state.
  ClientEngine().has_answer = true;
  ClientEngine().last_answer = answer;
  return answer;
}

void ClientUpdate() {
  ClientLibrary *client = CurrentClient();
  if (client == nullptr) return;
  ClientEngineState &state = ClientEngine();
  // The draw record and the visible entity list start empty each update, so only what this frame
  // adds remains.
  state.draws.clear();
  Entities().ClearVisible();
  const double now = Engine().clock.Now();
  state.client_time = static_cast<float>(now);

  // The client data is a copy of the stored record with the view angles from the input state;
  // HUD_UpdateClientData writes into this copy.
  client_data_t cdata = state.client_data;
  for (int i = 0; i < 3; ++i) cdata.viewangles[i] = ClientInput().view_angles[i];
  if (client->funcs.pHudUpdateClientDataFunc) client->funcs.pHudUpdateClientDataFunc(&cdata, static_cast<float>(now));
  if (client->funcs.pHudFrame) client->funcs.pHudFrame(now);
  RunEntitySteps(*client, now);
}

void ClientRedraw(int intermission) {
  ClientLibrary *client = CurrentClient();
  if (client == nullptr) return;
  const double now = Engine().clock.Now();
  if (client->funcs.pHudRedrawFunc) client->funcs.pHudRedrawFunc(static_cast<float>(now), intermission);
}

void ClientFrame(int intermission) {
  ClientUpdate();
  ClientRedraw(intermission);
}

}  // namespace host
