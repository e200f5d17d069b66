// Stand-in of the studio lighting, skins and textures until they are built: no light
// is set up and no skin is bound.
#include "glrender/r_studio.h"

void R_StudioEntityLight(alight_t *) {}
void R_StudioSetupLighting(alight_t *) {}
void R_StudioSetupSkin(void *, int) {}
void R_StudioSetRemapColors(int top, int bottom) {
  g_nTopColor = top;
  g_nBottomColor = bottom;
}
