// Writing the binary files and messages the stand-in hands to libraries: every number in
// them is little-endian, whatever the machine building them.
#pragma once

#include <cstdint>

namespace host {

// Appends the low `bytes` bytes of `value` to `out`, lowest first. `out` is any byte
// container with push_back (std::vector<uint8_t>, std::string).
template <typename Bytes>
void PutLittleEndian(Bytes &out, uint64_t value, int bytes) {
  using Byte = typename Bytes::value_type;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Byte>(static_cast<uint8_t>(value >> (8 * i))));
}

}  // namespace host
