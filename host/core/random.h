// The engine's random source, made deterministic: the same seed gives the same sequence
// on every machine and both architectures, so transcripts can be compared byte for byte.
#pragma once

#include <cstdint>

namespace host {

class Random {
 public:
  explicit Random(uint32_t seed = 0) { SetSeed(seed); }

  void SetSeed(uint32_t seed);
  // Inclusive ranges; a range given backwards (high below low) answers low.
  int32_t Long(int32_t low, int32_t high);
  float Float(float low, float high);

 private:
  uint32_t Next();
  uint32_t state_ = 0;
};

}  // namespace host
