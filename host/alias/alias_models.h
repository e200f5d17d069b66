// Alias models in the engine's model table: a name whose file in the game folder is an
// alias model is loaded when the table first holds it (header and poses in the model's
// own pool), and the bound renderer hears of it (slot 44).
#pragma once

#include "engine/model.h"

namespace host::alias {

// Loads the model's file; a damaged one is refused with "Mod_LoadAliasModel: PATH is
// refused: REASON" and stays unloaded (no data, never reported to the renderer).
bool LoadModel(model_t *model);

}  // namespace host::alias
