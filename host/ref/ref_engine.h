// The engine side of the renderer interface: the 104-slot ref_api_t that the stand-in
// engine hands to GetRefAPI, its globals block and its file-system table.
//
// Real services: the engine services of host/core/services.h, the renderer's own console
// variables, memory pools, and the file-system table confined to the game folder. Every
// other function slot is a recording stub that answers zero. drawFuncs is null (no
// client draw hooks) and fsapi points at the real file-system table.
#pragma once

#include "engine/ref_api.h"

namespace host {

// A fresh copy of the engine's table, as handed to a renderer.
ref_api_t MakeRefEngineTable();

// The engine's file-system table for renderers.
fs_api_t *RefFileSystem();

// Whether a renderer has asked for paths outside the game folder; the stand-in engine
// records the request but never grants it.
bool RefDirectPathsRequested();

}  // namespace host
