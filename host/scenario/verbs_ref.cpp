// Verbs of the renderer interface: "load nullrender" binds the renderer the way the
// engine does (GetRefAPI(20, ...), then R_Init); "call NAME ARGS..." calls one of its
// ref_interface_t slots by name.
#include <string>

#include "host/core/engine.h"
#include "host/ref/ref_slots.h"
#include "host/ref/renderer.h"
#include "host/scenario/ref_call.h"
#include "host/scenario/slot_call.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

void CallRefInterfaceSlot(const ref_interface_t &funcs, int slot, const std::string &owner, Run &run,
                          const Args &args) {
  switch (slot) {
#define QORV_CASE(member)                                                                    \
  case static_cast<int>(offsetof(ref_interface_t, member) / sizeof(void *)):                 \
    if (funcs.member == nullptr) throw Failure{owner + " left slot " #member " empty"};      \
    CallSlot(funcs.member, #member, run, args, 1);                                           \
    break;
    QORV_REF_INTERFACE_SLOTS(QORV_CASE)
#undef QORV_CASE
    default:
      break;
  }
}

namespace {

void LoadRenderer(Run &run, const std::string &library) {
  if (CurrentRenderer() != nullptr) throw BadInput{"a renderer is loaded already (" + CurrentRenderer()->name + ")"};
  const BindResult bound = BindRenderer(library);
  switch (bound.status) {
    case BindResult::Status::NotFound:
    case BindResult::Status::NoExport:
      throw BadInput{bound.error};
    case BindResult::Status::Refused:
      throw Failure{library + ": " + bound.error};
    case BindResult::Status::Bound:
      break;
  }
  run.Say("GetRefAPI(" + std::to_string(REF_API_VERSION) + ") = " + std::to_string(bound.version));
  run.Say("R_Init = " + std::to_string(bound.init));
}

bool CallRenderer(Run &run, const std::string &name, const Args &args) {
  const int slot = RefInterfaceSlot(name);
  if (slot < 0) return false;
  Renderer *renderer = CurrentRenderer();
  if (renderer == nullptr) throw BadInput{"no renderer is loaded; \"load\" one first"};
  RefreshRefGlobals(renderer->globals);
  CallRefInterfaceSlot(renderer->funcs, slot, renderer->name, run, args);
  return true;
}

// The null renderer binds on the plain engine table; "load glrender" (host/gl) binds the GL
// renderer on a real context.
const LoaderRegistrar kNullRender("nullrender", LoadRenderer);
const CallTableRegistrar kRendererTable("renderer", CallRenderer);

}  // namespace

}  // namespace host::scenario
