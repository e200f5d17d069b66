// The one generator of large test worlds: a square grid of lit rooms, each opening into
// its neighbours through a doorway in every inner wall, for benchmarks of the world's
// drawing (about 10,000 faces at 24 rooms a side, 50,000 at 54).
#pragma once

#include "host/pmove/box_world.h"

namespace host::world {

// Replaces the box world's contents with n x n rooms; room (0, 0) has its floor's corner
// at the origin. Every room is 256 units inside; walls are 16 thick.
void MakeRoomGrid(BoxWorld &box, int n);

}  // namespace host::world
