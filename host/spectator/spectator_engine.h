// The engine services a spectating client uses beyond the others: map pictures from the
// model table (LoadMapSprite, and GetSpritePointer for a sprite the game folder has no file
// of), the view's matrices a scenario gives ("matrix") behind the triangle table's
// GetMatrix and WorldToScreen, and the entity text of the world model (entity 0) for the
// level.
#pragma once

#include <string>

#include "engine/cdll_int.h"
#include "engine/model.h"

namespace host {

struct SpectatorEngineState {
  // The view's matrices, column by column as GetMatrix answers them (0x0BA6 the
  // model-view, 0x0BA7 the projection). WorldToScreen: clip = projection x model-view x
  // (x, y, z, 1), screen = clip / w, behind the viewer when w is 0 or less. Until a
  // scenario gives a matrix both are the identity and every point is behind the viewer.
  bool has_matrix = false;
  float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::string entity_text;
  model_t world{};
};

SpectatorEngineState &SpectatorEngine();

// One matrix from the world to clip space, row by row: the projection, with an identity
// model-view.
void SetClipMatrix(const float rows[16]);
// Back to no matrix: identities, every point behind the viewer.
void ClearViewMatrices();

// Makes entity 0 carry the world model with this entity text (an empty text: none).
void SetWorldEntityText(const std::string &text);

// Fills the spectator's slots of a client engine table (after the sprite slots).
void InstallSpectatorSlots(cl_enginefunc_t *table);

}  // namespace host
