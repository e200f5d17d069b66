#include "host/core/random.h"

namespace host {

void Random::SetSeed(uint32_t seed) {
  // xorshift never leaves the zero state, so fold the seed into a non-zero one.
  state_ = seed ^ 0x9E3779B9u;
  if (state_ == 0) state_ = 0x9E3779B9u;
}

uint32_t Random::Next() {
  uint32_t x = state_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state_ = x;
  return x;
}

int32_t Random::Long(int32_t low, int32_t high) {
  if (high <= low) {
    Next();
    return low;
  }
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
  return static_cast<int32_t>(low + static_cast<int64_t>(Next() % span));
}

float Random::Float(float low, float high) {
  const float unit = static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);  // [0, 1)
  if (!(high > low)) return low;
  return low + (high - low) * unit;
}

}  // namespace host
