// The engine's events: scripts precached by name and numbered from 1, and the queue of
// events the libraries played back, each with all twelve arguments of the playback and
// its script's name, in order. Delivering them to the client's handlers is left to the
// engine frame; until then they stay queued.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct PlayedEvent {
  std::string script;  // empty for an index no script was precached under
  int flags = 0;
  bool has_invoker = false;
  unsigned short index = 0;
  float delay = 0.0f;
  float origin[3] = {}, angles[3] = {};
  float fparam1 = 0.0f, fparam2 = 0.0f;
  int iparam1 = 0, iparam2 = 0, bparam1 = 0, bparam2 = 0;

  // "SCRIPT flags F invoker null|set delay D origin [X Y Z] angles [P Y R] fparam1 ..."
  std::string Describe() const;
  // A number or vector field by name; false for an unknown name.
  bool Field(std::string_view name, std::vector<double> *values) const;
};

class Events {
 public:
  // The script's index, the same for the same name; 0 for no name, or when all 65535
  // indices are taken.
  unsigned short Precache(const char *script);
  // The script of an index; empty when none was precached under it.
  const std::string &Script(unsigned short index) const;

  void Play(PlayedEvent event);
  const std::vector<PlayedEvent> &Queue() const { return queue_; }
  void ClearQueue() { queue_.clear(); }

 private:
  std::vector<std::string> scripts_;  // index n is entry n - 1
  std::vector<PlayedEvent> queue_;
};

}  // namespace host
