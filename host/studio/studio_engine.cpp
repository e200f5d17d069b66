// The engine's 12 slots of the studio table: memory, the model table over the studio
// files of the game folder, sequence-group files in the cache, and the view.
#include "host/studio/studio_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/client/client_slots.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/players/players.h"

namespace host {

namespace {

// Compared with the first four bytes of each studio and sequence-group file.
constexpr int32_t kStudioIdent = 0x44545351;  // "QSTD", what the generator writes

// Studio files and sequence-group files the engine loaded, kept for the rest of the run.
std::map<const void *, std::vector<uint8_t>> &Loaded() {
  // Keyed by the address of the model or cache entry whose pointer refers to the bytes.
  static std::map<const void *, std::vector<uint8_t>> loaded;
  return loaded;
}

// A studio file the engine accepts: the header is there and the file is as long as it says.
bool Acceptable(const std::vector<uint8_t> &bytes, size_t header_size, std::string *why) {
  if (bytes.size() < header_size) {
    *why = "shorter than its header";
    return false;
  }
  int32_t ident, length;
  std::memcpy(&ident, bytes.data(), sizeof(ident));
  // The 32-bit value at byte 72 is the length checked below.
  std::memcpy(&length, bytes.data() + 72, sizeof(length));
  if (ident != kStudioIdent) {
    *why = "not a studio file";
    return false;
  }
  if (length < static_cast<int32_t>(header_size) || static_cast<size_t>(length) > bytes.size()) {
    *why = "its length " + std::to_string(length) + " does not match its " + std::to_string(bytes.size()) + " bytes";
    return false;
  }
  return true;
}

void *MemCalloc(int number, size_t size) {
  // Zero or negative counts and zero sizes get null.
  if (number <= 0 || size == 0) return nullptr;
  // The exact size asked for, so that a caller that asked too little is caught.
  static std::vector<std::unique_ptr<uint8_t[]>> blocks;
  blocks.push_back(std::make_unique<uint8_t[]>(static_cast<size_t>(number) * size));
  std::memset(blocks.back().get(), 0, static_cast<size_t>(number) * size);
  return blocks.back().get();
}

void *CacheCheck(cache_user_t *c) { return c != nullptr ? c->data : nullptr; }

void LoadCacheFile(const char *path, cache_user_t *cu) {
  if (path == nullptr || cu == nullptr) {
    // Null arguments are recorded as a fault instead of being read.
    Engine().calls.Fault("LoadCacheFile was given a null path or cache entry");
    return;
  }
  // Cleared first, so a refused file leaves the cache entry empty.
  cu->data = nullptr;
  auto bytes = Engine().files.Load(path);
  // The reason reported when the game folder has no such file; Acceptable overwrites it otherwise.
  std::string why = "missing";
  if (!bytes || !Acceptable(*bytes, sizeof(studioseqhdr_t), &why)) {
    Engine().console.Printf("LoadCacheFile: %s is refused: %s\n", path, why.c_str());
    return;
  }
  std::vector<uint8_t> &kept = Loaded()[cu];
  kept = std::move(*bytes);
  cu->data = kept.data();
}

// Goes through StudioModelForName, which adds a model-table entry only for a file the game folder
// has.
model_t *ModForName(const char *name, int crash_if_missing) { return StudioModelForName(name); }
void *ModExtradata(model_t *model) {
  // Only studio models get data, loaded on first request.
  return model != nullptr && model->type == mod_studio ? StudioModelData(model) : nullptr;
}
model_t *GetModelByIndex(int index) { return Engine().models.Get(index); }
cl_entity_t *GetViewEntity() { return Entities().LocalPlayer(); }
cvar_t *GetCvar(const char *name) { return name != nullptr ? Engine().cvars.Find(name) : nullptr; }
// A named mod_sprite model held in the studio state, with no sprite data of its own.
model_t *GetChromeSprite() { return &StudioEngine().chrome; }
void GetAliasScale(float *x, float *y) {
  if (x) *x = 1.0f;
  if (y) *y = 1.0f;
}
float ***StudioGetAliasTransform() { return reinterpret_cast<float ***>(StudioEngine().alias); }
int IsHardware() { return StudioEngine().hardware; }

}  // namespace

StudioEngineState &StudioEngine() {
  // Created once on the heap and never deleted, so the reference stays valid for the whole run.
  static StudioEngineState *state = [] {
    auto *s = new StudioEngineState();
    std::snprintf(s->chrome.name, sizeof(s->chrome.name), "sprites/chrome.spr");
    s->chrome.type = mod_sprite;
    return s;
  }();
  return *state;
}

void ClearStudioRecords() {
  StudioEngine().calls.clear();
  StudioEngine().points.clear();
}

void NoteStudioCall(std::string call) { StudioEngine().calls.push_back(std::move(call)); }

void *StudioModelData(model_t *model) {
  if (model == nullptr) return nullptr;
  // Already loaded: the kept bytes are answered without reading the file again.
  if (model->cache.data != nullptr) return model->cache.data;
  // needload marks an earlier refusal, so the file is neither read nor reported a second time.
  if (model->needload) return nullptr;  // refused before
  auto bytes = Engine().files.Load(model->name);
  std::string why = "missing";
  if (!bytes || !Acceptable(*bytes, sizeof(studiohdr_t), &why)) {
    Engine().console.Printf("Mod_LoadStudioModel: %s is refused: %s\n", model->name, why.c_str());
    model->needload = 1;
    return nullptr;
  }
  std::vector<uint8_t> &kept = Loaded()[model];
  kept = std::move(*bytes);
  model->cache.data = kept.data();
  // What the renderer builds for the model (its texture list, colour-remap copies) lives
  // in the model's own pool, freed with the model.
  model->mempool = Engine().pools.AllocPool(model->name, 0);
  Engine().models.Loaded(model, kept);
  return model->cache.data;
}

model_t *StudioModelForName(const char *name) {
  if (name == nullptr) return nullptr;
  int index = Engine().models.Find(name);
  // Find answers 0 for an unknown name; a new entry is added only when the file exists.
  if (index == 0 && Engine().files.Exists(name)) index = Engine().models.Add(name);
  return Engine().models.Get(index);
}

player_info_t *StudioPlayerInfo(int slot) {
  // Studio slots count from 0, player numbers from 1.
  if (!Players::IsSlot(slot + 1)) return nullptr;
  HostPlayer &player = PlayerTable().At(slot + 1);
  // The record holds the first 31 characters of the name.
  std::memset(player.info.name, 0, sizeof(player.info.name));
  std::memcpy(player.info.name, player.name, std::min(std::strlen(player.name), sizeof(player.info.name) - 1));
  return &player.info;
}

entity_state_t *StudioPlayerState(int slot) {
  if (!Players::IsSlot(slot + 1)) return nullptr;
  entity_state_t &state = PlayerTable().At(slot + 1).state;
  // An unset entity number is filled with the player number.
  if (state.number == 0) state.number = slot + 1;
  return &state;
}

engine_studio_api_t MakeStudioTable() {
  engine_studio_api_t table = StudioApiSlots::Stubbed();
  Serve<&engine_studio_api_t::Mem_Calloc, MemCalloc>(table);
  Serve<&engine_studio_api_t::Cache_Check, CacheCheck>(table);
  Serve<&engine_studio_api_t::LoadCacheFile, LoadCacheFile>(table);
  Serve<&engine_studio_api_t::Mod_ForName, ModForName>(table);
  Serve<&engine_studio_api_t::Mod_Extradata, ModExtradata>(table);
  Serve<&engine_studio_api_t::GetModelByIndex, GetModelByIndex>(table);
  Serve<&engine_studio_api_t::GetViewEntity, GetViewEntity>(table);
  Serve<&engine_studio_api_t::GetCvar, GetCvar>(table);
  Serve<&engine_studio_api_t::GetChromeSprite, GetChromeSprite>(table);
  Serve<&engine_studio_api_t::GetAliasScale, GetAliasScale>(table);
  Serve<&engine_studio_api_t::StudioGetAliasTransform, StudioGetAliasTransform>(table);
  Serve<&engine_studio_api_t::IsHardware, IsHardware>(table);
  InstallStudioRendererStandIns(&table);
  return table;
}

int StudioDrawEntity(int number, int flags, bool player) {
  ClientLibrary *client = CurrentClient();
  if (client == nullptr || client->studio_interface == nullptr) return -1;
  // Number -1 draws the view model; any other number goes through the entity lookup.
  cl_entity_t *entity = number == -1 ? &Entities().ViewModel() : Entities().Find(number);
  if (entity == nullptr) return -1;

  StudioEngineState &state = StudioEngine();
  const double now = Engine().clock.Now();
  // The frame count advances once per distinct clock time, so draws at the same time share it, and
  // oldtime keeps the previous time.
  if (now != state.time) {
    state.framecount++;
    state.oldtime = state.time;
    state.time = now;
  }
  // The drawn entity is published in the state while the client library draws.
  state.entity = entity;
  int result;
  if (player) {
    // Entity numbers are player numbers, so the studio slot is one less.
    entity_state_t *pplayer = StudioPlayerState(number - 1);
    if (pplayer == nullptr) return -1;
    result = client->studio_interface->StudioDrawPlayer(flags, pplayer);
  } else {
    result = client->studio_interface->StudioDrawModel(flags);
  }
  state.entity = nullptr;
  return result;
}

}  // namespace host
