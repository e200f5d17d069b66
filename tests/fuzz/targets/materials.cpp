// "sound/materials.txt": the material of each texture, read when the movement code
// starts, then looked up for footsteps and impacts.
//
// The movement code reads the table once a process, so the target compiles the reader's
// own source into a namespace of its own, whose "read once" flag it can clear: each input
// is read as at a first start, through the movement record the engine hands over.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

#include "host/client/client.h"
#include "host/core/engine.h"
#include "host/pmove/pmove_engine.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"
#include "public/crtlib.h"
#include "tests/fuzz/fuzz_support.h"

namespace reader {
#include "pm_shared/pm_materials.cpp"

void Forget() { bTextureTypeInit = false; }
}  // namespace reader

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  fuzz::PutInput("sound/materials.txt", fuzz::Bytes(data, size));
  pmove = &host::PlayerMoveRecord();
  reader::Forget();
  const size_t open = fuzz::OpenFiles();
  reader::PM_InitTextureTypes();
  fuzz::ExpectFilesGivenBack(open);
  fuzz::ReachedIfRead("sound/materials.txt");
  // Names of every length up to past the table's, and one the table may hold.
  char names[][48] = {"", "metal", "CONCRETE_FLOOR_TILE_LONGER_THAN_SIXTEEN", "c1a0_grate"};
  for (char *name : names) reader::PM_FindTextureType(name);
  reader::PM_IsThereGrassTexture();
  fuzz::ForgetRecords();
  return 0;
}
