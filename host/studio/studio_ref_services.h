// The engine's studio services in the renderer's table.
#pragma once

#include "engine/ref_api.h"

namespace host {

void ServeStudioToRenderer(ref_api_t &table);
// Colour remapping answers false and null until a test turns it on ("*white" records).
void SetStudioRemapping(bool on);

}  // namespace host
