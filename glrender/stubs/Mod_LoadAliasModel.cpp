// Stand-in of alias model loading until alias models are built: nothing is made and the
// model is not drawn.
#include "glrender/r_model_data.h"

void Mod_LoadAliasModel(model_t *, const void *, size_t, qboolean *loaded) {
  if (loaded != nullptr) *loaded = false;
}
