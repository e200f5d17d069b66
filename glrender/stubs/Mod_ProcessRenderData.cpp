// Stand-in of the model notifications until the scene drawing is built: brush, sprite
// and studio models need nothing built; alias models are not drawn yet; anything else
// is no model at all.
#include "glrender/r_entries.h"

qboolean Mod_ProcessRenderData(model_t *mod, qboolean create, const byte *, size_t) {
  if (mod == nullptr) return false;
  switch (mod->type) {
    case mod_brush:
    case mod_sprite:
    case mod_studio:
      return true;
    case mod_alias:
      return false;
    default:
      if (create) gEngfuncs.Host_Error("%s: unsupported type %d\n", "Mod_ProcessRenderData", mod->type);
      return false;
  }
}
