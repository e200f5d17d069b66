// The game's decal pictures, our own: every decal the client names ("{shot1", "{scorch1",
// ...) is a dark round mark, opaque in its middle and fading to nothing at its rim,
// 16 x 16 texels, handed to the bound renderer the first time a decal of that name is shot.
#pragma once

#include <string>

#include "engine/ref_api.h"

namespace host {

// The renderer's texture of the decal of that name, made when it has none; 0 when the
// renderer cannot load textures.
int DecalTexture(const ref_interface_t &renderer, const std::string &name);

}  // namespace host
