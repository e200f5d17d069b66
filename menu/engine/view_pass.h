// The view pass of the player-model preview.
#pragma once

#include "engine/menu_preview.h"

namespace menu {

class ViewPassBuilder {
 public:
  ViewPassBuilder(int x, int y, float fov_x) : x_(x), y_(y), fov_x_(fov_x) {}
  ViewPassBuilder &origin(float x, float y, float z);
  ViewPassBuilder &angles(float pitch, float yaw, float roll);
  // Sets the viewport size and derives the vertical field of view.
  ref_viewpass_s build(int width, int height) const;

 private:
  int x_, y_;
  float fov_x_;
  float origin_[3] = {};
  float angles_[3] = {};
};

}  // namespace menu
