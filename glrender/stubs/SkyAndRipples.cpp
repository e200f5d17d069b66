// Stand-in of the sky and the water ripples until they are built: the sky chain is
// dropped and water keeps its plain texture.
#include "glrender/r_entries.h"
#include "glrender/r_world.h"

void R_AnimateRipples(void) {}
void R_ResetRipples(void) {}
qboolean R_UploadRipples(texture_t *image) {
  if (image != nullptr) GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(image->gl_texturenum));
  return false;
}
void R_ClearSkyBox(void) {}
void R_AddSkyBoxSurface(msurface_t *) {}
void R_DrawSkyBox(void) {}
