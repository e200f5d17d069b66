// The stand-in engine for a GL renderer: the engine table of host/ref with the video
// (a real GL ES context), the image services, the parameter blocks the renderer reads
// (palette, gamma tables, host and client state), Sys_CheckParm over a settable argument
// list and the engine's own console variables that the renderer binds to. Binding goes
// as the engine does it: GetRefAPI(20, ...), R_Init, then the special textures.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/ref_api.h"
#include "host/loader/library.h"

namespace host::gl {

// The engine's command line for Sys_CheckParm ("-gldebug", "-minshaders", ...).
void SetCommandLine(std::vector<std::string> args);
// The window the next binding opens; the default is 640 x 480.
void SetWindowSize(int width, int height);
// Engine variables to leave out of the next RegisterEngineCvars (an engine without them).
void OmitEngineCvars(std::set<std::string> names);
// The engine's variables a renderer binds to, and gl_msaa_samples; existing ones stay.
void RegisterEngineCvars();
// The answer to EngineGetParm(PARM_CONNSTATE).
void SetConnectionState(int state);
// The client's draw hooks handed over in the table (null = none).
void SetDrawFuncs(render_interface_t *funcs);

// The engine table for a GL renderer, with the context slots leading to `funcs` (the
// renderer's table, filled by GetRefAPI before they are ever called).
ref_api_t MakeGLEngineTable(const ref_interface_t *funcs);

struct GLRenderer {
  std::string name;
  Library library;  // not open when the renderer is linked into the program
  ref_interface_t funcs{};
  ref_api_t engine{};
  ref_globals_t globals{};
};

struct GLBindResult {
  bool loaded = false;  // the library was found and exports GetRefAPI
  std::string error;
  int version = 0;
  int init = 0;
};

// Binds through this GetRefAPI (a renderer linked in) or, when null, the one of
// "<name>.so"; then R_Init and, when it succeeds, the special textures.
GLBindResult BindGLRenderer(const std::string &name, REFAPI get_ref_api = nullptr);
GLRenderer *CurrentGLRenderer();
// Forgets the bound renderer (after its R_Shutdown) and lets go of the variable records
// it registered; the library stays mapped.
void UnbindGLRenderer();

// The engine's textures made after R_Init: "*default", "*white", "*gray", "*black",
// "*particle".
void CreateSpecialTextures();

}  // namespace host::gl
