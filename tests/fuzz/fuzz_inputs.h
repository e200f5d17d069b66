// The input functions of the targets a test program drives (qorv_fuzz_target_tests in
// CMakeLists.txt compiles each target's LLVMFuzzerTestOneInput under these names), and
// the one way a test feeds them: a copy of exactly the input's size, as libFuzzer hands
// it over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" {
int FuzzInput_client_messages(const uint8_t *data, size_t size);
int FuzzInput_client_sprite_lists(const uint8_t *data, size_t size);
int FuzzInput_overview(const uint8_t *data, size_t size);
int FuzzInput_menu_server_info(const uint8_t *data, size_t size);
int FuzzInput_menu_keyboard(const uint8_t *data, size_t size);
int FuzzInput_qrcon_jsonrpc(const uint8_t *data, size_t size);
}

namespace fuzz {

using InputFunction = int (*)(const uint8_t *, size_t);

inline void Feed(InputFunction target, std::string_view input) {
  const std::vector<uint8_t> exact(input.begin(), input.end());
  static const uint8_t none = 0;
  target(exact.empty() ? &none : exact.data(), exact.size());
}

}  // namespace fuzz
