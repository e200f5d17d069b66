// The engine's random source, made deterministic: the same seed gives the same sequence
// on every machine and both architectures, so transcripts can be compared byte for byte.
// A scenario can also script the answers of the next draws ("random V..."), and every
// draw is recorded with its range and answer, so tests fix each draw and check their
// order.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace host {

class CallLog;

class Random {
 public:
  // A scripted answer outside the range a draw asks for is a fault kept in `faults`.
  explicit Random(uint32_t seed = 0, CallLog *faults = nullptr) : faults_(faults) { SetSeed(seed); }

  void SetSeed(uint32_t seed);
  // Inclusive ranges; a range given backwards (high below low) answers low.
  int32_t Long(int32_t low, int32_t high);
  float Float(float low, float high);

  // Answers for the next draws, used in order before the seeded sequence.
  void Script(double answer) { scripted_.push_back(answer); }
  size_t ScriptedLeft() const { return scripted_.size(); }

  // Every draw in order: "long LOW HIGH = ANSWER", "float LOW HIGH = ANSWER".
  const std::vector<std::string> &Draws() const { return draws_; }

 private:
  uint32_t Next();
  // The next scripted answer, held inside [low, high]; false when none is left.
  bool TakeScripted(const char *kind, double low, double high, double *answer);
  void Note(const char *kind, double low, double high, double answer);

  uint32_t state_ = 0;
  CallLog *faults_;
  std::deque<double> scripted_;
  std::vector<std::string> draws_;
};

}  // namespace host
