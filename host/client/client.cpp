#include "host/client/client.h"

#include <memory>

#include "engine/client_records.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"

namespace host {

namespace {

std::unique_ptr<ClientLibrary> g_client;

template <typename Fn>
Fn Export(const Library &library, const char *name) {
  return reinterpret_cast<Fn>(library.Symbol(name));
}

// Engine variables the client reads but does not register.
void EnsureEngineCvars() {
  Cvars &cvars = Engine().cvars;
  cvars.Get("host_ver", "4190", 0, "engine build number");
  cvars.Get("vid_width", "640", 0, "video width");
  cvars.Get("vid_height", "480", 0, "video height");
  cvars.Get("cl_charset", "utf-8", 0, "charset of client text");
  cvars.Get("con_charset", "cp1251", 0, "code page of the console font");
}

}  // namespace

ClientBindResult BindClient() {
  ClientBindResult result;
  auto client = std::make_unique<ClientLibrary>();
  if (!client->library.Open("client", &result.error)) {
    result.status = ClientBindResult::Status::NotFound;
    return result;
  }

  using FFn = void (*)(cldll_func_t *);
  using RenderFn = int (*)(int, render_api_t *);
  using MobileFn = int (*)(mobile_engfuncs_t *);
  auto f = Export<FFn>(client->library, "F");
  auto get_render = Export<RenderFn>(client->library, "HUD_GetRenderInterface");
  auto mobility = Export<MobileFn>(client->library, "HUD_MobilityInterface");
  if (f == nullptr) {
    result.status = ClientBindResult::Status::NoExport;
    result.error = client->library.Path() + " does not export F";
    return result;
  }

  EnsureEngineCvars();
  f(&client->funcs);
  if (client->funcs.pInitFunc == nullptr) {
    result.status = ClientBindResult::Status::Refused;
    result.error = "F left Initialize empty";
    return result;
  }

  client->engine = MakeClientEngineTable();
  result.initialize = client->funcs.pInitFunc(&client->engine, CLDLL_INTERFACE_VERSION);
  if (result.initialize != 1) {
    result.status = ClientBindResult::Status::Refused;
    result.error = "Initialize(" + std::to_string(CLDLL_INTERFACE_VERSION) + ") answered " + std::to_string(result.initialize);
    return result;
  }

  if (get_render != nullptr) {
    client->render = MakeClientRenderTable();
    result.render = get_render(CL_RENDER_INTERFACE_VERSION, &client->render);
  }
  if (mobility != nullptr && ClientEngine().mobile) {
    client->mobile = MakeClientMobileTable();
    result.mobile = mobility(&client->mobile);
  }
  if (client->funcs.pStudioInterface != nullptr) {
    client->studio = MakeClientStudioTable();
    result.studio = client->funcs.pStudioInterface(STUDIO_INTERFACE_VERSION, &client->studio_interface, &client->studio);
  }

  g_client = std::move(client);
  if (g_client->funcs.pHudInitFunc) g_client->funcs.pHudInitFunc();
  if (g_client->funcs.pHudVidInitFunc) g_client->funcs.pHudVidInitFunc();
  return result;
}

ClientLibrary *CurrentClient() { return g_client.get(); }

int DeliverUserMessage(const std::string &name, const std::vector<uint8_t> &payload) {
  pfnUserMsgHook hook = ClientEngine().FindHook(name);
  if (hook == nullptr) return -1;
  // The handler gets its own copy, sized exactly, so that a read past the end is caught.
  std::vector<uint8_t> copy(payload);
  return hook(name.c_str(), static_cast<int>(copy.size()), copy.empty() ? nullptr : copy.data());
}

void ClientFrame(int intermission) {
  ClientLibrary *client = CurrentClient();
  if (client == nullptr) return;
  ClientEngineState &state = ClientEngine();
  state.draws.clear();
  const double now = Engine().clock.Now();
  state.client_time = static_cast<float>(now);

  client_data_t cdata{};
  if (client->funcs.pHudUpdateClientDataFunc) client->funcs.pHudUpdateClientDataFunc(&cdata, static_cast<float>(now));
  if (client->funcs.pHudFrame) client->funcs.pHudFrame(now);
  if (client->funcs.pHudRedrawFunc) client->funcs.pHudRedrawFunc(static_cast<float>(now), intermission);
}

}  // namespace host
