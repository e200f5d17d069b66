// The client's side of the engine's per-frame entity traffic: what is drawn, what the
// prediction records carry over, temporary-entity physics and muzzle flashes.
#pragma once

#include "engine/cl_entity.h"

// Last iuser4 received for each player: non-zero while the player rides a train.
constexpr int kMaxTrainRiders = 64;
extern int iOnTrain[kMaxTrainRiders];

// Whether a player number may index iOnTrain; others are never written.
inline bool IsTrainRiderIndex(int index) { return index >= 0 && index < kMaxTrainRiders; }
