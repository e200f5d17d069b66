// The formatter's own key in a ".clang-format" style file ("# QorvCollapseParens: ..."),
// read from the text of the nearest style file.
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_reach.h"
#include "utils/qorv-clang-format/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Its own copy of exactly the file's size: the text is not terminated.
  const std::vector<char> text(data, data + size);
  qcf_config_t config = ConfigDefault();
  fuzz::Reached();
  ParseConfigText(&config, text.data(), text.size());
  return 0;
}
