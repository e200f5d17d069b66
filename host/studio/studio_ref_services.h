// The engine's studio services in the renderer's table.
#pragma once

#include "engine/ref_api.h"

namespace host {

void ServeStudioToRenderer(ref_api_t &table);

}  // namespace host
