#include "host/ref/renderer.h"

#include <memory>

#include "host/core/engine.h"
#include "host/ref/ref_engine.h"

namespace host {

namespace {

std::unique_ptr<Renderer> g_renderer;

}  // namespace

void RefreshRefGlobals(ref_globals_t &globals) {
  globals.developer = Engine().Developer() != 0;
}

BindResult BindRenderer(const std::string &name) {
  BindResult result;
  auto renderer = std::make_unique<Renderer>();
  renderer->name = name;
  if (!renderer->library.Open(name, &result.error)) {
    result.status = BindResult::Status::NotFound;
    return result;
  }
  auto get_ref_api = reinterpret_cast<REFAPI>(renderer->library.Symbol("GetRefAPI"));
  if (get_ref_api == nullptr) {
    result.status = BindResult::Status::NoExport;
    result.error = renderer->library.Path() + " does not export GetRefAPI";
    return result;
  }

  renderer->engine = MakeRefEngineTable();
  ref_globals_t &globals = renderer->globals;
  globals.width = 640;
  globals.height = 480;
  globals.window_mode = WINDOW_MODE_WINDOWED;
  globals.desktopBitsPixel = 32;
  globals.scale_x = globals.scale_y = 1.0f;
  RefreshRefGlobals(globals);

  result.version = get_ref_api(REF_API_VERSION, &renderer->funcs, &renderer->engine, &globals);
  if (result.version != REF_API_VERSION) {
    result.status = BindResult::Status::Refused;
    result.error = "GetRefAPI(" + std::to_string(REF_API_VERSION) + ") answered " + std::to_string(result.version);
    return result;
  }
  if (renderer->funcs.R_Init == nullptr) {
    result.status = BindResult::Status::Refused;
    result.error = "GetRefAPI left R_Init empty";
    return result;
  }
  g_renderer = std::move(renderer);
  result.init = g_renderer->funcs.R_Init();
  return result;
}

Renderer *CurrentRenderer() { return g_renderer.get(); }

}  // namespace host
