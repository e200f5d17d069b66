/*
 * Fills the box world with an n x n grid of rooms made from axis-aligned brushes. Each room gets a
 * floor slab below z 0 and a ceiling slab above z 256. Walls run the full length of the grid along
 * both axes at every multiple of the pitch. The outer walls are solid, while each inner wall is
 * cut into two pieces plus a lintel per room, leaving a doorway 64 wide and 128 high centred on
 * that room.
 */
#include "host/world/room_grid.h"

namespace host::world {

namespace {

constexpr float kRoom = 256.0f;
constexpr float kWall = 16.0f;
// The pitch is 272 units: one room plus one wall.
constexpr float kPitch = kRoom + kWall;
constexpr float kDoorHalf = 32.0f;
constexpr float kDoorTop = 128.0f;

void Box(BoxWorld &box, float x1, float y1, float z1, float x2, float y2, float z2, const char *texture) {
  Brush brush;
  brush.mins = {x1, y1, z1};
  brush.maxs = {x2, y2, z2};
  brush.texture = texture;
  box.AddBrush(brush, 0, 0);
}

// A wall along one axis from `from` to `to`, at `at` on the other, with a doorway in
// the middle of every room's stretch when `doors`.
void Wall(BoxWorld &box, bool along_x, float at, float from, float to, bool doors, int rooms) {
  auto put = [&](float a1, float a2, float z1, float z2) {
    if (along_x)
      Box(box, a1, at, z1, a2, at + kWall, z2, "wall");
    else
      Box(box, at, a1, z1, at + kWall, a2, z2, "wall");
  };
  if (!doors) {
    put(from, to, 0, kRoom);
    return;
  }
  for (int r = 0; r < rooms; ++r) {
    // The first and last pieces reach the wall's ends, so they also cover the corners where outer
    // walls meet.
    const float start = r == 0 ? from : from + r * kPitch;
    const float end = r + 1 == rooms ? to : from + (r + 1) * kPitch;
    // For example, room 0 has its middle at 16 + 128 = 144, which leaves a gap from 112 to 176;
    // room 1 is centred at 416.
    const float middle = from + r * kPitch + kWall + kRoom * 0.5f;
    put(start, middle - kDoorHalf, 0, kRoom);
    put(middle + kDoorHalf, end, 0, kRoom);
    put(middle - kDoorHalf, middle + kDoorHalf, kDoorTop, kRoom);
  }
}

}  // namespace

void MakeRoomGrid(BoxWorld &box, int n) {
  box.Clear();
  // For example, n = 2 gives 2 * 272 + 16 = 560.
  const float size = n * kPitch + kWall;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const float x = i * kPitch + kWall, y = j * kPitch + kWall;
      Box(box, x, y, -kWall, x + kRoom, y + kRoom, 0, "floor");
      Box(box, x, y, kRoom, x + kRoom, y + kRoom, kRoom + kWall, "ceiling");
    }
  }
  // There are n + 1 grid lines per axis; the first and last are the solid outer walls.
  for (int k = 0; k <= n; ++k) {
    const bool inner = k > 0 && k < n;
    Wall(box, true, k * kPitch, 0, size, inner, n);
    Wall(box, false, k * kPitch, 0, size, inner, n);
  }
}

}  // namespace host::world
