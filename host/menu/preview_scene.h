// The engine's preview scene, in which the menu shows the player model: the model path
// set on the engine's preview entity, the scene cleared, the entity added and the scene
// rendered through one view pass. The stand-in draws no model: rendering fills the view
// pass's viewport with the marker colour, so that a screenshot shows where the model goes.
// Pictures the menu has recoloured are recorded with their arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/menu_api.h"

namespace host {

// Magenta: the viewport of a rendered preview scene.
constexpr uint8_t kPreviewMarker[3] = {255, 0, 255};

struct PreviewScene {
  std::string model;                   // the last path pfnSetModel set
  std::optional<ref_viewpass_s> pass;  // the last view pass rendered
  // "pfnSetModel PATH", "pfnClearScene", "CL_CreateVisibleEntity TYPE origin X Y Z angles
  // PITCH YAW ROLL", "pfnRenderScene X Y WIDTH HEIGHT FOV_X FOV_Y",
  // "pfnProcessImage PICTURE GAMMA TOP BOTTOM"
  std::vector<std::string> calls;
};

PreviewScene &MenuPreviewScene();

// pfnSetModel, pfnClearScene, CL_CreateVisibleEntity, pfnRenderScene and pfnProcessImage.
void ServePreviewScene(ui_enginefuncs_s &funcs);

}  // namespace host
