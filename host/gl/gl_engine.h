// The stand-in engine for a GL renderer: the engine table of host/ref with the video
// (a real GL ES context), the image services, the parameter blocks the renderer reads
// (palette, gamma tables, host and client state), Sys_CheckParm over a settable argument
// list and the engine's own console variables that the renderer binds to. Binding goes
// as the engine does it (host/ref/renderer.h): GetRefAPI(20, ...), R_Init, then the
// special textures.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/ref_api.h"
#include "host/ref/renderer.h"

namespace host::gl {

// The engine's command line for Sys_CheckParm ("-gldebug", "-minshaders", ...).
void SetCommandLine(std::vector<std::string> args);
// Engine variables to leave out of the next RegisterEngineCvars (an engine without them).
void OmitEngineCvars(std::set<std::string> names);
// The engine's variables a renderer binds to, and gl_msaa_samples; existing ones stay.
void RegisterEngineCvars();
// The answer to EngineGetParm(PARM_CONNSTATE).
void SetConnectionState(int state);
// The client's draw hooks handed over in the table (null = none; the studio-decal
// hooks of host/decals until set).
void SetDrawFuncs(render_interface_t *funcs);
// One entry of the palette the renderer reads (its particles' colours).
void SetPaletteEntry(int index, uint8_t r, uint8_t g, uint8_t b);
// What Image_CustomPalette answers: a custom palette is in force (alias skins then get no
// luma layer). Off at start.
void SetCustomPalette(bool custom);

// The engine table for a GL renderer, with the context slots leading to `funcs` (the
// renderer's table, filled by GetRefAPI before they are ever called).
ref_api_t MakeGLEngineTable(const ref_interface_t *funcs);

// What BindRenderer adds for a GL renderer: the engine variables and the table above
// before GetRefAPI, the special textures after R_Init.
const RendererSetup &Setup();
// Binds a GL renderer linked into this program (a test, a benchmark) the same way.
BindResult BindLinked(REFAPI get_ref_api);

// The engine's textures made after R_Init: "*default", "*white", "*gray", "*black",
// "*particle".
void CreateSpecialTextures();

}  // namespace host::gl
