// "overviews/LEVEL.txt": the spectator's overview layout of the level, read when the
// spectator's overview starts; then one client frame.
#include <cstdint>
#include <string>

#include "cl_dll/hud.h"
#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  host::ClientEngine().level_name = "maps/fuzz.bsp";
  host::Engine().files.Put("overviews/fuzz.txt", std::string(fuzz::Bytes(data, size)));
  gHUD.m_Spectator.ParseOverviewFile();
  host::ClientFrame();
  fuzz::ForgetRecords();
  return 0;
}
