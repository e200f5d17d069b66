/*
 * Holds the one bound renderer and binds a library to it. BindRenderer resolves GetRefAPI, fills
 * the engine table and the globals from the window size, runs the setup's prepare hook, checks the
 * version handshake and the R_Init slot, and only then makes the renderer current before calling
 * R_Init. The frame steps registered here refresh the globals and call R_BeginFrame and R_EndFrame
 * of the current renderer; they do nothing while none is bound. UnbindRenderer releases the
 * engine's records of the library, drops the renderer and runs the stopped hook of the setup kept
 * from binding.
 */
#include "host/ref/renderer.h"

#include <memory>

#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/ref/ref_engine.h"

namespace host {

namespace {

// Owns the current renderer: null until a binding passes the handshake, and null again after
// UnbindRenderer.
std::unique_ptr<Renderer> g_renderer;
// The setup of the current binding, kept so that UnbindRenderer can call its stopped hook.
RendererSetup g_setup;
// Read into the globals only by the next BindRenderer; a renderer already bound keeps the width
// and height it was given.
int g_width = 640, g_height = 480;

// The renderer opens and closes the engine frame.
bool BeginFrame() {
  // Returns false while no renderer is bound; the globals are refreshed first so the renderer sees
  // the engine's current developer setting.
  if (!g_renderer) return false;
  RefreshRefGlobals(g_renderer->globals);
  if (g_renderer->funcs.R_BeginFrame) g_renderer->funcs.R_BeginFrame(1);
  return true;
}

bool EndFrame() {
  if (!g_renderer) return false;
  if (g_renderer->funcs.R_EndFrame) g_renderer->funcs.R_EndFrame();
  return true;
}

// Both steps are registered at static initialization, under the engine frame's renderer-begin and
// renderer-end positions.
const FrameStepRegistrar kBeginFrame(kFrameRendererBegin, BeginFrame);
const FrameStepRegistrar kEndFrame(kFrameRendererEnd, EndFrame);

}  // namespace

void SetWindowSize(int width, int height) {
  g_width = width;
  g_height = height;
  // The engine's video variables follow the window.
  Cvars &cvars = Engine().cvars;
  // Get comes before Set for each name, with defaults that match the 640 x 480 window, so each
  // variable exists with a default and a description before its value is set.
  cvars.Get("vid_width", "640", 0, "video width");
  cvars.Get("vid_height", "480", 0, "video height");
  cvars.Set("vid_width", std::to_string(width).c_str());
  cvars.Set("vid_height", std::to_string(height).c_str());
}

int WindowWidth() { return g_width; }
int WindowHeight() { return g_height; }

// Only the developer flag is refreshed; the width, height and other globals keep what BindRenderer
// wrote.
void RefreshRefGlobals(ref_globals_t &globals) { globals.developer = Engine().Developer() != 0; }

BindResult BindRenderer(Library library, const RendererSetup &setup) {
  auto renderer = std::make_unique<Renderer>();
  renderer->library = std::move(library);
  renderer->name = renderer->library.Name();
  // A library without this export is NoExport; the renderer built so far is discarded and never
  // becomes current.
  auto get_ref_api = reinterpret_cast<REFAPI>(renderer->library.Symbol("GetRefAPI"));
  if (get_ref_api == nullptr) {
    return BindResult::Failed(BindResult::Status::NoExport, renderer->library.Path() + " does not export GetRefAPI");
  }

  // The engine table and the globals live inside the heap Renderer, so the pointers handed to
  // GetRefAPI stay valid after the unique_ptr moves into g_renderer.
  renderer->engine = MakeRefEngineTable();
  ref_globals_t &globals = renderer->globals;
  globals.width = g_width;
  globals.height = g_height;
  globals.window_mode = WINDOW_MODE_WINDOWED;
  globals.desktopBitsPixel = 32;
  globals.scale_x = globals.scale_y = 1.0f;
  RefreshRefGlobals(globals);
  // prepare runs after the globals are filled and before GetRefAPI, so it can add to the engine
  // table the renderer receives.
  if (setup.prepare != nullptr) setup.prepare(*renderer);

  BindResult result;
  const std::string handshake = "GetRefAPI(" + std::to_string(REF_API_VERSION) + ")";
  // The return value of Note is taken as the renderer's answer; any answer other than
  // REF_API_VERSION is Refused, with that number in the error.
  const int version =
      result.Note(handshake, get_ref_api(REF_API_VERSION, &renderer->funcs, &renderer->engine, &globals));
  if (version != REF_API_VERSION) {
    result.status = BindResult::Status::Refused;
    result.error = handshake + " answered " + std::to_string(version);
    return result;
  }
  if (renderer->funcs.R_Init == nullptr) {
    result.status = BindResult::Status::Refused;
    result.error = "GetRefAPI left R_Init empty";
    return result;
  }
  // The renderer becomes current before R_Init, so callbacks made during R_Init already find it;
  // it stays current even when R_Init answers zero.
  g_renderer = std::move(renderer);
  g_setup = setup;
  // A nonzero answer from R_Init counts as started; only then do the started hook and the models
  // report run.
  const bool started = result.Note("R_Init", g_renderer->funcs.R_Init()) != 0;
  if (started && setup.started != nullptr) setup.started(*g_renderer);
  if (started) Engine().models.ReportLoaded();
  return result;
}

Renderer *CurrentRenderer() { return g_renderer.get(); }

const ref_interface_t *CurrentRendererFuncs() { return g_renderer ? &g_renderer->funcs : nullptr; }

void UnbindRenderer() {
  // The library stays mapped (Library never unloads), but the engine lets go of its
  // variable records as it would before unloading it: the values stay with the engine
  // and are handed to the next renderer that registers those names.
  Engine().cvars.ReleaseLibraryRecords();
  Engine().models.ForgetRenderer();
  // Reset before the stopped hook, so the hook sees no current renderer.
  g_renderer.reset();
  if (g_setup.stopped != nullptr) g_setup.stopped();
  g_setup = RendererSetup{};
}

}  // namespace host
