// Studio model files through the client's studio model renderer: a file the engine's
// loader accepts is handed out by the engine's studio table (Mod_Extradata) and drawn
// once as a plain entity with its events and once as a player, then freed.
//
// Input: a byte for the entity's sequence, then the file.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/studio.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/players/players.h"
#include "host/studio/studio_engine.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The target reads the client's calls of Mod_Extradata from the call log.
  fuzz::BindClient(fuzz::Calls::kRecorded);
  if (size < 1 + sizeof(studiohdr_t)) return 0;
  // The last input's file stays until this one is loaded, so that this one lies at
  // another address: the client keeps its verdict on a model with the header's address
  // and bytes, and a file that only differs past the header would take the old verdict.
  static std::vector<uint8_t> last;
  std::vector<uint8_t> file(data + 1, data + size);
  const auto *header = reinterpret_cast<const studiohdr_t *>(file.data());
  // What the engine's loader accepts: the header there, its length inside the file.
  if (header->length < static_cast<int>(sizeof(studiohdr_t)) || static_cast<size_t>(header->length) > file.size())
    return 0;
  host::EngineState &engine = host::Engine();
  // One model record, freed after each input and loaded anew by the next, as the engine
  // does across maps: the table numbers at most 1024 models.
  const std::string path = "models/fuzz.mdl";
  const int index = engine.models.Add(path);
  model_t *model = engine.models.Get(index);
  model->type = mod_studio;
  model->cache.data = file.data();
  engine.models.Loaded(model, file);
  const size_t asked = engine.calls.Count("Mod_Extradata");

  engine.clock.Set(engine.clock.Now() + 0.1);
  cl_entity_t &entity = host::Entities().Make(9);
  entity.model = model;
  entity.curstate.modelindex = index;
  entity.curstate.framerate = 1;
  entity.curstate.sequence = data[0];
  host::StudioDrawEntity(9, STUDIODRAW_RENDER | STUDIODRAW_EVENTS, false);
  cl_entity_t &player = host::Entities().Make(1);
  player.model = model;
  player.curstate.modelindex = index;
  player.curstate.sequence = data[0];
  player.curstate.gaitsequence = data[0] / 2;
  player.player = 1;
  host::StudioDrawEntity(1, STUDIODRAW_RENDER, true);
  // The client asked the engine for the model's data, which it checks before reading.
  if (engine.calls.Count("Mod_Extradata") > asked) fuzz::Reached();

  entity.model = player.model = nullptr;
  engine.models.Free(model);
  model->cache.data = nullptr;
  last = std::move(file);
  fuzz::ForgetRecords();
  return 0;
}
