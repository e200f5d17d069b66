// The check every reader of a studio model runs before it reads the file in place, over
// a file the engine accepted: at least a header, and no longer a length than it has.
#include <cstdint>
#include <cstring>
#include <memory>

#include "public/studio_check.h"
#include "tests/fuzz/fuzz_reach.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < sizeof(studiohdr_t)) return 0;
  // Loaded files are aligned; the copy is exactly the file's size.
  std::unique_ptr<uint8_t[]> file(new uint8_t[size]);
  std::memcpy(file.get(), data, size);
  auto *header = reinterpret_cast<studiohdr_t *>(file.get());
  if (header->length < static_cast<int>(sizeof(studiohdr_t)) || static_cast<size_t>(header->length) > size) return 0;
  char defect[160];
  fuzz::Reached();
  StudioModelDefect(header, defect, sizeof(defect));
  return 0;
}
