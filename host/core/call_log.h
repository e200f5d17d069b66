// The record of every engine function a library called, in order; the strict mode that
// turns a call the scenario did not allow into a failure of the run; and faults, misuse
// of an engine call (a buffer freed that was never handed out), which fail it always.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class CallLog {
 public:
  // Records one call by its slot name. In strict mode a name outside the allowed set is
  // also kept as a violation; the call itself still returns normally, so the library is
  // never left half-way through a step.
  void Record(std::string_view name);

  // Off, calls are only counted: a benchmark runs millions of frames, whose record would
  // grow without end and time the stand-in instead of the library. The engine's other
  // records of what a library sent (draws, sounds, commands) are kept only while on.
  void SetRecording(bool on) { recording_ = on; }
  bool Recording() const { return recording_; }
  // Every call so far, recorded or not.
  uint64_t Total() const { return total_; }

  void SetStrict(bool on) { strict_ = on; }
  bool Strict() const { return strict_; }
  void Allow(std::string_view name) { allowed_.emplace(name); }
  bool Allowed(std::string_view name) const { return allowed_.count(std::string(name)) != 0; }

  const std::vector<std::string> &Calls() const { return calls_; }
  bool Called(std::string_view name) const;
  size_t Count(std::string_view name) const;

  // Violations since the last call of this function.
  std::vector<std::string> TakeViolations();

  // A library used an engine call wrongly; the call itself returns normally.
  void Fault(std::string reason) { faults_.push_back(std::move(reason)); }
  // Faults since the last call of this function.
  std::vector<std::string> TakeFaults();

  void Clear();

 private:
  bool strict_ = false;
  bool recording_ = true;
  uint64_t total_ = 0;
  std::set<std::string> allowed_;
  std::vector<std::string> calls_;
  std::vector<std::string> violations_;
  std::vector<std::string> faults_;
};

}  // namespace host
