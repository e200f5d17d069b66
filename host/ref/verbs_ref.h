// What the renderer verbs share with the areas that draw through a renderer.
#pragma once

#include <string>

#include "host/ref/renderer.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

// "load NAME" for a renderer library, bound with what its kind needs.
void LoadRenderer(Run &run, const std::string &library, const RendererSetup &setup);

// The bound renderer with its globals brought up to date; bad input when none is.
Renderer &BoundRenderer();

}  // namespace host::scenario
