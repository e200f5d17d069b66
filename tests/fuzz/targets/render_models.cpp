// Model files the GL renderer reads, on a real GL ES context (Mesa's software driver,
// surfaceless EGL) over the standard test world: studio models (FUZZ_MODEL_STUDIO) and
// alias models (FUZZ_MODEL_ALIAS). A file the engine's own loader accepts is reported
// to the renderer as the engine reports it (Mod_ProcessRenderData), one entity shows it
// in front of the view for one engine frame, and the model is freed again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/studio.h"
#include "host/alias/alias_file.h"
#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/entities/entities.h"
#include "host/gl/gl_engine.h"
#include "host/ref/renderer.h"
#include "host/world/world_scene.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

// The one model record every input is loaded into.
constexpr char kPath[] = "models/fuzz.mdl";

#if defined(FUZZ_MODEL_ALIAS)
// The renderer's own Mod_ProcessRenderData, through which the engine hands it each file
// it loaded: an alias model's reaches the renderer's loader there, and only there.
qboolean (*g_process_render_data)(model_t *, qboolean, const byte *, size_t);

qboolean ProcessRenderDataCounted(model_t *model, qboolean create, const byte *file, size_t size) {
  if (create && model != nullptr && std::strcmp(model->name, kPath) == 0 && file != nullptr) fuzz::Reached();
  return g_process_render_data(model, create, file, size);
}
#endif

void StartRenderer() {
  static const bool started = [] {
    fuzz::GameFolder();
    host::SetWindowSize(64, 64);
    const host::BindResult bound = host::gl::BindLinked(GetRefAPI);
    if (!bound.Bound() || bound.Answer("R_Init") == 0) {
      std::fprintf(stderr, "fuzz target setup: the renderer did not start on this GL driver\n");
      std::abort();
    }
#if defined(FUZZ_MODEL_ALIAS)
    ref_interface_t &funcs = host::CurrentRenderer()->funcs;
    g_process_render_data = funcs.Mod_ProcessRenderData;
    funcs.Mod_ProcessRenderData = ProcessRenderDataCounted;
#endif
    // Anisotropic filtering off: the software driver's can take minutes over one large
    // triangle seen steeply close to the view, a slowness of the driver's alone that
    // would bury the renderer's own among it.
    fuzz::RunLines(
        {"cvar gl_anisotropy 1", "world file standard.world", "world build", "world view 0 0 64 0 0 0 flags 0"});
    return true;
  }();
  (void)started;
}

#if defined(FUZZ_MODEL_STUDIO)
// What the engine's studio loader accepts: the header there, its length inside the file.
bool Accepted(const std::vector<uint8_t> &file) {
  if (file.size() < sizeof(studiohdr_t)) return false;
  const auto *header = reinterpret_cast<const studiohdr_t *>(file.data());
  return header->length >= static_cast<int>(sizeof(studiohdr_t)) && static_cast<size_t>(header->length) <= file.size();
}
#else
// What the engine hands its alias loader: a file that says it is one. Any other goes to
// the studio loader, which another target covers.
bool Accepted(const std::vector<uint8_t> &file) { return host::alias::LooksLikeAlias(file); }
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  StartRenderer();
  std::vector<uint8_t> file(data, data + size);
  if (!Accepted(file)) return 0;
  // One model record, freed after each input and loaded anew by the next, as the engine
  // does across maps: the table numbers at most 1024 models.
  const std::string path = kPath;
  host::EngineState &engine = host::Engine();
#if defined(FUZZ_MODEL_STUDIO)
  const int index = engine.models.Add(path);
  model_t *model = engine.models.Get(index);
  model->type = mod_studio;
  // The file stays where the renderer reads it in place until the model is freed.
  model->cache.data = file.data();
  const bool loaded = engine.models.Loaded(model, file);
  const size_t asked = engine.calls.Count("Mod_Extradata");
#else
  engine.files.Put(path, std::string(fuzz::Bytes(data, size)));
  // The engine's alias loader reads the file first; only one it accepts is handed to the
  // renderer's loader (counted there).
  const int index = engine.models.Add(path);
  model_t *model = engine.models.Get(index);
  const bool loaded = model->type == mod_alias && model->cache.data != nullptr;
  engine.files.Remove(path);
#endif
  if (loaded) {
    cl_entity_t &entity = host::Entities().Make(1);
    entity.model = model;
    entity.curstate.modelindex = index;
    const float origin[3] = {48, 0, 60};
    std::memcpy(entity.origin, origin, sizeof(origin));
    std::memcpy(entity.curstate.origin, origin, sizeof(origin));
    host::world::Scene().entities.insert(1);
    host::RunEngineFrame();
    host::world::Scene().entities.erase(1);
    entity.model = nullptr;
  }
#if defined(FUZZ_MODEL_STUDIO)
  // The renderer asked the engine for the model's data, which it checks before reading.
  if (engine.calls.Count("Mod_Extradata") > asked) fuzz::Reached();
#endif
  engine.models.Free(model);
  model->cache.data = nullptr;
  fuzz::ForgetRecords();
  return 0;
}
