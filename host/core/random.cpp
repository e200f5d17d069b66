/*
 * A 32-bit xorshift generator, with a queue of scripted answers in front of it and a log of draws
 * behind it. Long and Float take a scripted answer if one is queued, else use the generator, then
 * pass the result to Note. A scripted answer is checked against the asked range and kind, reported
 * through the call log when it does not fit, and clamped.
 */
#include "host/core/random.h"

#include <algorithm>
#include <cmath>

#include "host/core/call_log.h"
#include "host/core/console.h"

namespace host {

void Random::SetSeed(uint32_t seed) {
  // xorshift never leaves the zero state, so fold the seed into a non-zero one.
  state_ = seed ^ 0x9E3779B9u;
  // Only a seed equal to the constant folds to zero, and it gets the constant instead.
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

bool Random::TakeScripted(const char *kind, double low, double high, double *answer) {
  if (scripted_.empty()) return false;
  const double value = scripted_.front();
  scripted_.pop_front();
  // An answer for a long must be a whole number, so 2.5 is a fault.
  const bool whole = std::string(kind) != "long" || value == std::floor(value);
  // The negated form also catches NaN, since every comparison with NaN is false.
  if (!(value >= low && value <= high) || !whole) {
    if (faults_ != nullptr) {
      faults_->Fault("the scripted random answer " + Format("%.9g", value) + " is not a " + kind +
                     " in the asked range [" + Format("%.9g", low) + " " + Format("%.9g", high) + "]");
    }
  }
  // A bad answer is still kept inside the range, so the library sees what it may rely on.
  *answer = std::isnan(value) ? low : std::clamp(value, low, high);
  return true;
}

void Random::Note(const char *kind, double low, double high, double answer) {
  // Kept only while the engine records its calls (host/core/call_log.h).
  if (faults_ != nullptr && !faults_->Recording()) return;
  draws_.push_back(std::string(kind) + " " + Format("%.9g", low) + " " + Format("%.9g", high) + " = " +
                   Format("%.9g", answer));
}

int32_t Random::Long(int32_t low, int32_t high) {
  int32_t answer;
  double scripted;
  // A backwards range narrows the scripted range to low alone.
  if (TakeScripted("long", low, std::max(low, high), &scripted)) {
    answer = static_cast<int32_t>(scripted);
  } else if (high <= low) {
    // Next is still consumed, so each draw advances the sequence by one step, as a normal range
    // does.
    Next();
    answer = low;
  } else {
    // The span is computed in 64 bits: the full range -2147483648 to 2147483647 spans 2^32, which
    // no 32-bit value holds.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    answer = static_cast<int32_t>(low + static_cast<int64_t>(Next() % span));
  }
  Note("long", low, high, answer);
  return answer;
}

float Random::Float(float low, float high) {
  float answer;
  double scripted;
  if (TakeScripted("float", low, high > low ? high : low, &scripted)) {
    answer = static_cast<float>(scripted);
  } else {
    // The top 24 bits over 2^24 are exact in a float, so the largest value is (2^24 - 1) / 2^24,
    // below 1.
    const float unit = static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);  // [0, 1)
    answer = high > low ? low + (high - low) * unit : low;
  }
  Note("float", low, high, answer);
  return answer;
}

}  // namespace host
