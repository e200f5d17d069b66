// Stand-in of the studio skins until they are built: no skin is bound and colours are
// only remembered.
#include "glrender/r_studio.h"

void R_StudioSetupSkin(void *, int) {}
void R_StudioSetRemapColors(int top, int bottom) {
  g_nTopColor = top;
  g_nBottomColor = bottom;
}
