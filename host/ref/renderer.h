// The loaded renderer, bound the way the engine binds it: GetRefAPI with interface
// version 20, then R_Init.
#pragma once

#include <string>

#include "engine/ref_api.h"
#include "host/loader/library.h"

namespace host {

struct Renderer {
  std::string name;
  Library library;
  ref_interface_t funcs{};  // what GetRefAPI filled
  ref_api_t engine{};       // the engine table handed over
  ref_globals_t globals{};  // the engine globals the renderer may keep a pointer to
};

struct BindResult {
  enum class Status { Bound, NotFound, NoExport, Refused };
  Status status = Status::Bound;
  std::string error;
  int version = 0;   // GetRefAPI's answer
  int init = 0;      // R_Init's answer
};

// Loads "<name>.so" and binds it; the renderer stays loaded for the rest of the run.
BindResult BindRenderer(const std::string &name);

// The bound renderer, or null.
Renderer *CurrentRenderer();

// The engine keeps its globals current; call before handing control to the renderer.
void RefreshRefGlobals(ref_globals_t &globals);

}  // namespace host
