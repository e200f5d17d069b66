/*
 * Loads a named model file into a pool of its own and hands the parsed header to the model table
 * on success. When the loader refuses the file, the pool is freed.
 */
#include "host/alias/alias_models.h"

#include <algorithm>
#include <string>

#include "host/alias/alias_file.h"
#include "host/core/engine.h"

namespace host::alias {

bool LoadModel(model_t *model) {
  auto bytes = Engine().files.Load(model->name);
  if (!bytes) return false;
  const auto pool = Engine().pools.AllocPool(model->name, 0);
  std::string why;
  aliashdr_t *header = Load(bytes->data(), bytes->size(), pool, &why);
  if (header == nullptr) {
    Engine().console.Printf("Mod_LoadAliasModel: %s is refused: %s\n", model->name, why.c_str());
    Engine().pools.FreePool(pool);
    return false;
  }
  model->type = mod_alias;
  model->mempool = pool;
  model->cache.data = header;
  model->numframes = header->numframes;
  // The box every pose can reach: byte 0 to 255 on each axis.
  for (int k = 0; k < 3; ++k) {
    // Bytes 0 and 255 are mapped back through scale and origin, and min and max keep the box
    // ordered when a scale is negative. The box preset gives -32 to 31.75.
    const float a = header->scale_origin[k], b = header->scale_origin[k] + 255.0f * header->scale[k];
    model->mins[k] = std::min(a, b);
    model->maxs[k] = std::max(a, b);
  }
  model->radius = header->boundingradius;
  Engine().models.Loaded(model, std::move(*bytes));
  return true;
}

}  // namespace host::alias
