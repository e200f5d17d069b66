/*
 * Keeps CallLog's record. Record always counts a call, but it stores the name, and checks it
 * against the allowed set in strict mode, only while recording is on. The Take functions hand over
 * their list and leave it empty.
 */
#include "host/core/call_log.h"

#include <algorithm>

namespace host {

void CallLog::Record(std::string_view name) {
  ++total_;
  if (!recording_) return;
  calls_.emplace_back(name);
  if (strict_ && !Allowed(name)) violations_.emplace_back(name);
}

bool CallLog::Called(std::string_view name) const { return Count(name) != 0; }

size_t CallLog::Count(std::string_view name) const {
  return static_cast<size_t>(std::count(calls_.begin(), calls_.end(), name));
}

std::vector<std::string> CallLog::TakeViolations() {
  std::vector<std::string> out;
  out.swap(violations_);
  return out;
}

std::vector<std::string> CallLog::TakeFaults() {
  std::vector<std::string> out;
  out.swap(faults_);
  return out;
}

// The running total and the allowed set survive Clear; only the recorded calls, violations and
// faults are dropped.
void CallLog::Clear() {
  calls_.clear();
  violations_.clear();
  faults_.clear();
}

}  // namespace host
