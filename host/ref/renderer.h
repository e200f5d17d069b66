// The loaded renderer, bound the way the engine binds it: GetRefAPI with interface
// version 20, then R_Init. One renderer is current at a time, whichever library it is;
// what a kind of renderer needs beyond the engine table of host/ref (the GL renderer's
// context, images and parameters) comes with its RendererSetup.
#pragma once

#include <string>

#include "engine/ref_api.h"
#include "host/loader/bind_result.h"
#include "host/loader/library.h"

namespace host {

struct Renderer {
  std::string name;
  Library library;
  ref_interface_t funcs{};  // what GetRefAPI filled
  ref_api_t engine{};       // the engine table handed over
  ref_globals_t globals{};  // the engine globals the renderer may keep a pointer to
};

struct RendererSetup {
  // Before GetRefAPI: what the area serves on top of the engine table. The renderer's own
  // table is filled by the time the engine calls back through it.
  void (*prepare)(Renderer &renderer) = nullptr;
  // After R_Init succeeded.
  void (*started)(Renderer &renderer) = nullptr;
  // After the renderer is forgotten.
  void (*stopped)() = nullptr;
};

// The window the next binding opens; the default is 640 x 480.
void SetWindowSize(int width, int height);
int WindowWidth();
int WindowHeight();

// Binds the library with GetRefAPI(20, ...) and R_Init; it stays loaded for the rest of
// the run. Answers "GetRefAPI(20)" and "R_Init".
BindResult BindRenderer(Library library, const RendererSetup &setup = {});

// The bound renderer, or null.
Renderer *CurrentRenderer();
// The bound renderer's table, or null.
const ref_interface_t *CurrentRendererFuncs();
// Forgets the bound renderer (after its R_Shutdown); the library stays mapped.
void UnbindRenderer();

// The engine keeps its globals current; call before handing control to the renderer.
void RefreshRefGlobals(ref_globals_t &globals);

}  // namespace host
