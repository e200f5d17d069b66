/*
 * Collects the viewport corner, the horizontal field of view, the eye origin and the angles of the
 * player-model preview, then builds one ref_viewpass_s from them; build adds the viewport size and
 * derives the vertical field of view from the aspect ratio.
 */
#include "menu/engine/view_pass.h"

#include <cmath>

namespace menu {

ViewPassBuilder &ViewPassBuilder::origin(float x, float y, float z) {
  origin_[0] = x, origin_[1] = y, origin_[2] = z;
  return *this;
}

ViewPassBuilder &ViewPassBuilder::angles(float pitch, float yaw, float roll) {
  angles_[0] = pitch, angles_[1] = yaw, angles_[2] = roll;
  return *this;
}

ref_viewpass_s ViewPassBuilder::build(int width, int height) const {
  constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
  constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
  ref_viewpass_s pass{};
  pass.viewport[0] = x_;
  pass.viewport[1] = y_;
  pass.viewport[2] = width;
  pass.viewport[3] = height;
  for (int i = 0; i < 3; ++i) {
    pass.vieworigin[i] = origin_[i];
    pass.viewangles[i] = angles_[i];
  }
  pass.fov_x = fov_x_;
  // With fov_x 90 and a 640 by 480 viewport, tan 45° is 1, so distance is 640; 2·atan(480/640)
  // gives fov_y of about 73.7 degrees.
  const float distance = static_cast<float>(width) / std::tan(fov_x_ * 0.5f * kDegToRad);
  pass.fov_y = 2.0f * std::atan(static_cast<float>(height) / distance) * kRadToDeg;
  pass.flags = 0;
  return pass;
}

}  // namespace menu
