// "overviews/LEVEL.txt": the spectator's overview layout of the level, read when the
// spectator's overview starts, and the map picture it names loaded right after, as both
// of the engine's paths do; then the overview map is drawn as the free map view.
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

namespace {

// A map picture a seed names: the stand-in's map pictures come from its model table, as
// a scenario's "model overviews/fuzz.spr frames 12" puts one there. Twelve frames are a
// picture of 4 x 3 tiles.
constexpr char kPicture[] = "overviews/fuzz.spr";
constexpr int kPictureFrames = 12;

void PutPicture() {
  static const bool put = [] {
    host::Models &models = host::Engine().models;
    model_t *picture = models.Get(models.Add(kPicture));
    if (picture == nullptr) fuzz::Fail(std::string("the model table refused ") + kPicture);
    picture->numframes = kPictureFrames;
    return true;
  }();
  (void)put;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  PutPicture();
  host::ClientEngine().level_name = "maps/fuzz.bsp";
  fuzz::PutInput("overviews/fuzz.txt", fuzz::Bytes(data, size));
  // Only a parse that succeeds sets the map view: every input starts from the view the
  // map opens with on a level without an overview file, zoom 1 over the origin.
  CHudSpectator &spectator = gHUD.m_Spectator;
  spectator.m_mapZoom = 1.0f;
  spectator.m_mapOrigin[0] = spectator.m_mapOrigin[1] = spectator.m_mapOrigin[2] = 0.0f;
  const size_t open = fuzz::OpenFiles();
  spectator.ParseOverviewFile();
  spectator.LoadMapSprites();
  fuzz::ExpectFilesGivenBack(open);
  fuzz::ReachedIfRead("overviews/fuzz.txt");
  // The main view on the free overview map, then a whole frame with its inset.
  g_iUser1 = 5;
  spectator.m_iDrawCycle = 0;
  v_angles[0] = 0.0f;
  HUD_DrawNormalTriangles();
  host::ClientFrame();
  g_iUser1 = 0;
  // Sprites the input had loaded go, as at a level change, so that none pile up.
  fuzz::ForgetSpritesSinceBinding();
  fuzz::ForgetRecords();
  return 0;
}
