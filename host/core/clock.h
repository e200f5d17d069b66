// The engine clock that libraries read through pfnTime: it moves only when the scenario or
// a test moves it, so timed behaviour is reproducible.
#pragma once

namespace host {

class Clock {
 public:
  double Now() const { return now_; }
  void Set(double seconds) { now_ = seconds; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

}  // namespace host
