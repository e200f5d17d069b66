#include "host/spectator/spectator_engine.h"

#include <cstring>

#include "host/client/client_slots.h"
#include "host/core/engine.h"
#include "host/core/services.h"
#include "host/entities/entities.h"
#include "host/sprites/sprites.h"

namespace host {

namespace {

SpectatorEngineState &St() { return SpectatorEngine(); }

model_t *ModelByPath(const char *path) { return path ? Engine().models.Get(Engine().models.Find(path)) : nullptr; }

model_t *LoadMapSprite(const char *path) { return ModelByPath(path); }

// A sprite loaded from its file is the engine's model of it; a placeholder sprite is the
// model table's entry of its name, when a scenario named one.
const model_t *GetSpritePointer(HSPRITE handle) {
  if (const model_t *model = sprites::Model(handle)) return model;
  const sprites::Sprite *sprite = sprites::Get(handle);
  return sprite ? ModelByPath(sprite->name.c_str()) : nullptr;
}

int WorldToScreen(float *world, float *screen) {
  if (world == nullptr || screen == nullptr) return 1;
  const SpectatorEngineState &state = St();
  if (!state.has_matrix) return 1;
  const float *m = state.matrix;
  float clip[4];
  for (int row = 0; row < 4; ++row)
    clip[row] = m[row * 4] * world[0] + m[row * 4 + 1] * world[1] + m[row * 4 + 2] * world[2] + m[row * 4 + 3];
  if (clip[3] <= 0.0f) return 1;
  for (int i = 0; i < 3; ++i) screen[i] = clip[i] / clip[3];
  return 0;
}

}  // namespace

SpectatorEngineState &SpectatorEngine() {
  static SpectatorEngineState state;
  return state;
}

void SetWorldEntityText(const std::string &text) {
  SpectatorEngineState &state = St();
  state.entity_text = text;
  cl_entity_t *world = Entities().Find(0);
  if (world == nullptr) return;
  std::strncpy(state.world.name, "world", sizeof(state.world.name) - 1);
  state.world.entities = state.entity_text.empty() ? nullptr : state.entity_text.data();
  world->model = state.entity_text.empty() ? nullptr : &state.world;
}

void InstallSpectatorSlots(cl_enginefunc_t *table) {
  Serve<&cl_enginefunc_t::LoadMapSprite, LoadMapSprite>(*table);
  Serve<&cl_enginefunc_t::GetSpritePointer, GetSpritePointer>(*table);
  if (table->pTriAPI != nullptr) Serve<&triangleapi_t::WorldToScreen, WorldToScreen>(*table->pTriAPI);
}

}  // namespace host
