// "timerefresh": 128 scenes turning once round on the spot, timed.
#include "glrender/r_entries.h"

namespace {

constexpr int kTurnFrames = 128;

// The yaw goes into the view pass the scene draws as well as into the globals block:
// the scene reads only the former, so without it every frame would show the same view.
void R_TurnTo(int frame) {
  const float yaw = static_cast<float>(frame) / kTurnFrames * 360.0f;
  gpGlobals->viewangles[1] = yaw;
  RI.rvp.viewangles[1] = yaw;
}

}  // namespace

void SCR_TimeRefresh_f(void) {
  if (gEngfuncs.EngineGetParm(PARM_CONNSTATE, 0) != ca_active || gpGlobals == nullptr) return;

  const double start = gEngfuncs.pfnTime();
  if (gEngfuncs.Cmd_Argc() == 1) {
    pglDrawBuffer(GL_FRONT);
    for (int i = 0; i < kTurnFrames; ++i) {
      R_TurnTo(i);
      R_RenderScene();
    }
    pglFinish();
    R_EndFrame();
  } else {
    for (int i = 0; i < kTurnFrames; ++i) {
      R_BeginFrame(true);
      R_TurnTo(i);
      R_RenderScene();
      R_EndFrame();
    }
  }
  const double elapsed = gEngfuncs.pfnTime() - start;
  gEngfuncs.Con_Printf("%f seconds (%f fps)\n", elapsed, elapsed > 0.0 ? kTurnFrames / elapsed : 0.0);
}
