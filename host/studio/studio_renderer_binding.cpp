// The studio table once a renderer with studio slots is bound: the renderer's slot 39
// fills the renderer's 34 slots of the one table and writes its built-in draw interface,
// which goes back through slot 40 until a client offers its own.
#include "host/studio/studio_renderer_binding.h"

#include "host/ref/renderer.h"
#include "host/studio/studio_engine.h"

namespace host {

namespace {

struct Binding {
  bool filled = false;
  engine_studio_api_t table{};
  r_studio_interface_t builtin{};
};

Binding &B() {
  static Binding binding;
  return binding;
}

}  // namespace

void AttachStudioRenderer(const ref_interface_t *funcs) {
  Binding &b = B();
  b.filled = false;
  if (funcs == nullptr || funcs->R_StudioFillAPI == nullptr) return;
  b.table = MakeStudioTable();
  b.builtin = r_studio_interface_t{};
  b.filled = funcs->R_StudioFillAPI(&b.table, &b.builtin) == 1;
  if (b.filled && funcs->R_StudioSetDrawInterface != nullptr) funcs->R_StudioSetDrawInterface(&b.builtin);
}

void DetachStudioRenderer() { B().filled = false; }

engine_studio_api_t CurrentStudioTable() { return B().filled ? B().table : MakeStudioTable(); }

void OfferClientStudioInterface(int answer, r_studio_interface_t *client_interface) {
  const ref_interface_t *funcs = CurrentRendererFuncs();
  if (!B().filled || answer != 1 || client_interface == nullptr) return;
  if (funcs != nullptr && funcs->R_StudioSetDrawInterface != nullptr) funcs->R_StudioSetDrawInterface(client_interface);
}

const r_studio_interface_t *BuiltinStudioInterface() { return B().filled ? &B().builtin : nullptr; }

}  // namespace host
