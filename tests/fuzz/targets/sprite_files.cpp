// Sprite files, read by the engine's loader into the frame records the renderer and the
// client draw from.
#include <cstdint>
#include <string>

#include "host/sprites/sprite_file.h"
#include "tests/fuzz/fuzz_reach.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string why;
  fuzz::Reached();
  if (auto sprite = host::ParseSpriteFile(data, size, &why)) host::SpriteEntries(*sprite);
  return 0;
}
