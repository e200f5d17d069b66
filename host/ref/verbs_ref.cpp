// Verbs of the renderer interface: "load nullrender" binds the renderer the way the
// engine does (GetRefAPI(20, ...), then R_Init), "window W H" sets the window the next
// binding opens, and "call NAME ARGS..." calls a ref_interface_t slot of whichever
// renderer is bound by name.
#include <string>

#include "host/ref/ref_slots.h"
#include "host/ref/renderer.h"
#include "host/ref/verbs_ref.h"
#include "host/scenario/slot_call.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

void LoadRenderer(Run &run, const std::string &library, const RendererSetup &setup) {
  if (CurrentRenderer() != nullptr) throw BadInput{"a renderer is loaded already (" + CurrentRenderer()->name + ")"};
  SayBound(run, library, OpenAndBind(library, [&](Library opened) { return BindRenderer(std::move(opened), setup); }));
}

Renderer &BoundRenderer() {
  Renderer *renderer = CurrentRenderer();
  if (renderer == nullptr) throw BadInput{"no renderer is loaded; \"load\" one first"};
  RefreshRefGlobals(renderer->globals);
  return *renderer;
}

namespace {

void LoadNullRenderer(Run &run, const std::string &library) { LoadRenderer(run, library, RendererSetup{}); }

bool CallRenderer(Run &run, const std::string &name, const Args &args) {
  const int slot = RefInterfaceSlots::Find(name);
  if (slot < 0) return false;
  const Renderer &renderer = BoundRenderer();
  CallKitSlot<RefInterfaceSlots>(renderer.funcs, static_cast<size_t>(slot), renderer.name, run, args);
  return true;
}

void Window(Run &run, const Args &args) {
  args.ExpectCount(2);
  const long long w = args.Integer(0), h = args.Integer(1);
  if (w < 1 || h < 1 || w > 4096 || h > 4096) throw BadInput{"window sizes are 1 to 4096"};
  SetWindowSize(static_cast<int>(w), static_cast<int>(h));
}

const LoaderRegistrar kNullRender("nullrender", LoadNullRenderer);
const CallTableRegistrar kRendererTable("renderer", CallRenderer);
const VerbRegistrar kWindow("window", "window WIDTH HEIGHT", Window);

}  // namespace

}  // namespace host::scenario
