// The engine services a spectating client uses beyond the others: map pictures from the
// model table (LoadMapSprite, and GetSpritePointer for a sprite the game folder has no file
// of), the triangle table's WorldToScreen through the projection a scenario gives
// ("matrix"), and the entity text of the world model (entity 0) for the level.
#pragma once

#include <string>

#include "engine/cdll_int.h"
#include "engine/model.h"

namespace host {

struct SpectatorEngineState {
  // Row-major: clip = matrix x (x, y, z, 1); screen = clip / w, behind the viewer when
  // w is 0 or less. Without one every point is behind the viewer.
  bool has_matrix = false;
  float matrix[16] = {};
  std::string entity_text;
  model_t world{};
};

SpectatorEngineState &SpectatorEngine();

// Makes entity 0 carry the world model with this entity text (an empty text: none).
void SetWorldEntityText(const std::string &text);

// Fills the spectator's slots of a client engine table (after the sprite slots).
void InstallSpectatorSlots(cl_enginefunc_t *table);

}  // namespace host
