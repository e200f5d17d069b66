// "overviews/LEVEL.txt": the spectator's overview layout of the level, read when the
// spectator's overview starts; then the overview map is drawn as the free map view.
#include <cstdint>
#include <string>

#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/view/view.h"
#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  host::ClientEngine().level_name = "maps/fuzz.bsp";
  fuzz::PutInput("overviews/fuzz.txt", fuzz::Bytes(data, size));
  const size_t open = fuzz::OpenFiles();
  gHUD.m_Spectator.ParseOverviewFile();
  fuzz::ExpectFilesGivenBack(open);
  fuzz::ReachedIfRead("overviews/fuzz.txt");
  // The main view on the free overview map, then a whole frame with its inset.
  g_iUser1 = 5;
  gHUD.m_Spectator.m_iDrawCycle = 0;
  v_angles[0] = 0.0f;
  HUD_DrawNormalTriangles();
  host::ClientFrame();
  g_iUser1 = 0;
  fuzz::ForgetRecords();
  return 0;
}
