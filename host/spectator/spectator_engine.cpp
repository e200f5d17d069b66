/*
 * Serves the spectator's extra client engine entries from one static SpectatorEngineState. Sprite
 * lookups go through the model table, WorldToScreen and GetMatrix work over the stored matrices,
 * and the world model carries the entity text. Scenario code sets the matrices through
 * SetClipMatrix or ClearViewMatrices and the text through SetWorldEntityText.
 * InstallSpectatorSlots puts the functions into a client table, the triangle ones only when it has
 * a pTriAPI.
 */
#include "host/spectator/spectator_engine.h"

#include <cstring>

#include "host/client/client_slots.h"
#include "host/core/console.h"
#include "host/core/engine.h"
#include "host/core/services.h"
#include "host/entities/entities.h"
#include "host/sprites/sprites.h"

namespace host {

namespace {

SpectatorEngineState &St() { return SpectatorEngine(); }

// Find's answer goes straight to Get; a null path gives null.
model_t *ModelByPath(const char *path) { return path ? Engine().models.Get(Engine().models.Find(path)) : nullptr; }

model_t *LoadMapSprite(const char *path) { return ModelByPath(path); }

// A sprite loaded from its file is the engine's model of it; a placeholder sprite is the
// model table's entry of its name, when a scenario named one.
const model_t *GetSpritePointer(HSPRITE handle) {
  // A sprite loaded from its file wins over a model table entry of the same name.
  if (const model_t *model = sprites::Model(handle)) return model;
  const sprites::Sprite *sprite = sprites::Get(handle);
  return sprite ? ModelByPath(sprite->name.c_str()) : nullptr;
}

// A column-major matrix times (x, y, z, w).
void Transform(const float *m, const float in[4], float out[4]) {
  // Element (row, column) sits at m[column * 4 + row].
  for (int row = 0; row < 4; ++row)
    out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

// Answers 0 with normalized device coordinates when the point is in front. It answers 1 for a null
// pointer, for no matrix, or for w at or below 0, and then leaves screen unwritten.
int WorldToScreen(float *world, float *screen) {
  if (world == nullptr || screen == nullptr) return 1;
  const SpectatorEngineState &state = St();
  if (!state.has_matrix) return 1;
  const float point[4] = {world[0], world[1], world[2], 1.0f};
  float eye[4], clip[4];
  Transform(state.modelview, point, eye);
  Transform(state.projection, eye, clip);
  // This check also keeps the division below off zero.
  if (clip[3] <= 0.0f) return 1;
  for (int i = 0; i < 3; ++i) screen[i] = clip[i] / clip[3];
  return 0;
}

constexpr int kModelViewMatrix = 0x0BA6;
constexpr int kProjectionMatrix = 0x0BA7;

void GetMatrix(const int pname, float *matrix) {
  if (matrix == nullptr) return;
  if (pname == kModelViewMatrix) {
    std::memcpy(matrix, St().modelview, sizeof(St().modelview));
  } else if (pname == kProjectionMatrix) {
    std::memcpy(matrix, St().projection, sizeof(St().projection));
  } else {
    // Any other pname is reported as a fault, and matrix is left untouched.
    Engine().calls.Fault(Format("GetMatrix was asked for matrix 0x%X", pname));
  }
}

}  // namespace

SpectatorEngineState &SpectatorEngine() {
  // One function-local state, shared by every entry and verb.
  static SpectatorEngineState state;
  return state;
}

void SetClipMatrix(const float rows[16]) {
  SpectatorEngineState &state = St();
  // A default-constructed state supplies the identity matrices.
  const SpectatorEngineState fresh;
  std::memcpy(state.modelview, fresh.modelview, sizeof(state.modelview));
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) state.projection[column * 4 + row] = rows[row * 4 + column];
  state.has_matrix = true;
}

void ClearViewMatrices() {
  SpectatorEngineState &state = St();
  const SpectatorEngineState fresh;
  std::memcpy(state.modelview, fresh.modelview, sizeof(state.modelview));
  std::memcpy(state.projection, fresh.projection, sizeof(state.projection));
  state.has_matrix = false;
}

void SetWorldEntityText(const std::string &text) {
  SpectatorEngineState &state = St();
  state.entity_text = text;
  cl_entity_t *world = Entities().Find(0);
  // Without an entity 0 the text is stored but no model is attached.
  if (world == nullptr) return;
  std::strncpy(state.world.name, "world", sizeof(state.world.name) - 1);
  // The pointer is into entity_text's storage, so it is only good until the next call replaces
  // that text; an empty text detaches the world model.
  state.world.entities = state.entity_text.empty() ? nullptr : state.entity_text.data();
  world->model = state.entity_text.empty() ? nullptr : &state.world;
}

void InstallSpectatorSlots(cl_enginefunc_t *table) {
  Serve<&cl_enginefunc_t::LoadMapSprite, LoadMapSprite>(*table);
  Serve<&cl_enginefunc_t::GetSpritePointer, GetSpritePointer>(*table);
  // The triangle entries are filled only when the table has a triangle API.
  if (table->pTriAPI != nullptr) {
    Serve<&triangleapi_t::WorldToScreen, WorldToScreen>(*table->pTriAPI);
    Serve<&triangleapi_t::GetMatrix, GetMatrix>(*table->pTriAPI);
  }
}

}  // namespace host
